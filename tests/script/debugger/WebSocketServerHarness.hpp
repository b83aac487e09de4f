#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "WebSocketTestClient.hpp"
#include "script/debugger/ThreadedWebSocketServer.hpp"
#include "script/debugger/WebSocketEvent.hpp"
#include "support/EventHandler.hpp"

namespace Mivra {

inline std::string TextOf(const Vorn::String& text) {
    return std::string(text.Data(), text.Size());
}

// What one event of the server said.
struct RecordedWebSocketEvent {
    std::string name;
    ThreadedWebSocketConnection* connection;
    WebSocketPacketType packetType;
    std::string data;
    bool failed;
    int32_t errorCode;
    std::string message;
};

// Listens to the four events of a server, keeps what each said, and lets a test answer them.
class WebSocketEventRecorder : public EventHandler {
public:
    explicit WebSocketEventRecorder(ThreadedWebSocketServer& server) {
        for (const Vorn::String* name : {&WebSocketEventName::AcceptedConnection(), &WebSocketEventName::Disconnected(),
                                         &WebSocketEventName::Error(), &WebSocketEventName::ReceivedData()}) {
            ConnectMemberFunction(&server, *name, &WebSocketEventRecorder::OnEvent, this);
        }
    }

    void OnEvent(WebSocketEvent* event) {
        events.push_back({TextOf(event->EventName), event->Connection, event->PacketType, TextOf(event->Data),
                          event->Status.failed, event->Status.errorCode, TextOf(event->Status.message)});
        if (onEvent) {
            onEvent(*event);
        }
    }

    size_t Count(const std::string& name) const {
        size_t count = 0;
        for (const RecordedWebSocketEvent& event : events) {
            count += event.name == name ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> ReceivedData() const {
        std::vector<std::string> data;
        for (const RecordedWebSocketEvent& event : events) {
            if (event.name == "WebSocketReceivedData") {
                data.push_back(event.data);
            }
        }
        return data;
    }

    std::vector<RecordedWebSocketEvent> events;
    // Called for every event after it is recorded, still inside the pump.
    std::function<void(WebSocketEvent&)> onEvent;
};

// How long a test pumps at most for what the server's threads bring about: only a hang takes
// that long.
constexpr std::chrono::milliseconds PumpTimeLimit(60000);

// Pumps the server every millisecond until done() holds, for at most the time limit; answers
// done().
template <typename Condition>
bool PumpUntil(ThreadedWebSocketServer& server, Condition done, std::chrono::milliseconds limit = PumpTimeLimit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (int64_t pumps = 0; pumps <= limit.count() && std::chrono::steady_clock::now() < deadline; ++pumps) {
        if (done()) {
            return true;
        }
        server.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Runs a blocking client operation on its own thread while this thread pumps the server, and
// answers what the operation answered. The client's reads time out, so this ends.
template <typename Operation>
auto PumpDuring(ThreadedWebSocketServer& server, Operation operation) {
    auto result = std::async(std::launch::async, operation);
    PumpUntil(
        server, [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        std::chrono::milliseconds(2 * WebSocketTestClient::ReadTimeoutSeconds * 1000));
    return result.get();
}

// Opens the server's listening socket on a free loopback port, starts its accept thread, and
// answers the port.
inline uint16_t StartListening(ThreadedWebSocketServer& server) {
    Vorn::Status status;
    server.Listener().ListeningSocket().Listen(status, 0);
    EXPECT_FALSE(status.failed) << status.message.Data();
    server.Listener().StartAcceptThread();
    return BoundPort(server.Listener().ListeningSocket().Handle());
}

}  // namespace Mivra
