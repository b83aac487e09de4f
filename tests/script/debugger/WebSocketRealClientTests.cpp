#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "WebSocketServerHarness.hpp"
#include "script/debugger/ThreadedWebSocketServer.hpp"

namespace Mivra {
namespace {

// Debian's python3-websockets, which the system's own interpreter loads.
constexpr const char* Python = "/usr/bin/python3";
// Beyond the client's own bound of its whole talk.
constexpr int ClientTimeLimitSeconds = 150;

// Tests run from the repository's root.
std::string ClientScript() { return "tests/script/debugger/websocket_client.py"; }

// Runs a command on its own thread and keeps what it printed, so that this thread can pump
// the server meanwhile.
class CommandRun {
public:
    explicit CommandRun(std::string command) : thread([this, command] { Run(command); }) {}
    ~CommandRun() { Finish(); }

    bool Done() const { return done; }
    // Waits for the command to end and answers what it printed.
    const std::string& Finish() {
        if (thread.joinable()) {
            thread.join();
        }
        return output;
    }

private:
    void Run(const std::string& command) {
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) {
                output.append(buffer, count);
            }
            pclose(pipe);
        }
        done = true;
    }

    // Written by the thread; read once it has been joined.
    std::string output;
    std::atomic<bool> done{false};
    std::thread thread;
};

TEST(WebSocketRealClientTest, APythonWebSocketsClientTalksToTheServer) {
    ASSERT_EQ(std::system((std::string(Python) + " -c 'import websockets' 2>/dev/null").c_str()), 0)
        << "the test needs Debian's python3-websockets";

    ThreadedWebSocketServer server(1);
    WebSocketEventRecorder recorder(server);
    recorder.onEvent = [&](WebSocketEvent& event) {
        if (event.EventName == WebSocketEventName::AcceptedConnection()) {
            server.SendPacketToAll(Vorn::String("welcome"), WebSocketPacketType::Text);
        } else if (event.EventName == WebSocketEventName::ReceivedData()) {
            server.SendPacketToAll(Vorn::String::Format("echo: %s", event.Data.Data()), WebSocketPacketType::Text);
        }
    };
    uint16_t port = StartListening(server);

    std::string command = "timeout " + std::to_string(ClientTimeLimitSeconds) + " " + Python + " " + ClientScript() +
                          " " + std::to_string(port) + " 2>&1";
    CommandRun client(command);
    EXPECT_TRUE(PumpUntil(server, [&] { return client.Done(); },
                          std::chrono::milliseconds((ClientTimeLimitSeconds + 5) * 1000)));
    PumpUntil(server, [&] { return recorder.Count("WebSocketDisconnected") == 1; });

    // The time limit of the command bounds this wait.
    EXPECT_EQ(client.Finish(),
              "greeting welcome\n"
              "reply echo: hello\n"
              "pong\n"
              "reply echo: fragmented\n"
              "foreign origin refused\n"
              "second open\n"
              "second closed\n"
              "reply echo: still here\n"
              "closed 1000 done\n");
    EXPECT_EQ(recorder.Count("WebSocketAcceptedConnection"), 1u);
    EXPECT_EQ(recorder.ReceivedData(), (std::vector<std::string>{"hello", "fragmented", "still here"}));
    EXPECT_EQ(recorder.Count("WebSocketDisconnected"), 1u);
    EXPECT_EQ(recorder.Count("WebSocketError"), 0u);
}

}  // namespace
}  // namespace Mivra
