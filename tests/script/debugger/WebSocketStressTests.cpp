/*
 * Runs an echo server on the test's own thread, which pumps it, against several blocking clients
 * on threads of their own. Events reach the recorder inside the pump, and the recorder's callback
 * sends each echo from there, so a client waiting for a reply makes progress only while the test
 * thread keeps pumping. One test has clients leave in different ways and then compares event
 * counts; the other destroys the server while clients are still talking. In both, the client
 * threads are joined before the variables they capture by reference go out of scope.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WebSocketServerHarness.hpp"
#include "WebSocketTestClient.hpp"
#include "script/debugger/ThreadedWebSocketConnection.hpp"
#include "script/debugger/ThreadedWebSocketServer.hpp"

// Many clients at once, to let ThreadSanitizer see every thread of the server at work.

namespace Mivra {
namespace {

constexpr int ClientThreads = 4;
constexpr std::chrono::milliseconds StressTimeLimit(60000);

// Answers every received packet with "echo: " and its data on the same connection.
void EchoReceivedData(WebSocketEventRecorder& recorder) {
    // The lambda captures nothing, so the recorder can keep it after this function has returned.
    recorder.onEvent = [](WebSocketEvent& event) {
        if (event.EventName == WebSocketEventName::ReceivedData()) {
            event.Connection->SendPacket(Vorn::String::Format("echo: %s", event.Data.Data()),
                                         WebSocketPacketType::Text);
        }
    };
}

// Opcode 1 is a text frame. A stream that ended or a read that timed out gives no frame and so
// counts as false, just like a wrong reply.
bool ReceivesEcho(WebSocketTestClient& client, const std::string& sent) {
    std::optional<WebSocketTestClient::Frame> frame = client.ReceiveFrame();
    return frame.has_value() && frame->opcode == 1 && frame->payload == "echo: " + sent;
}

TEST(WebSocketStressTest, ClientsConnectTalkAndLeaveInEveryWayAtOnce) {
    constexpr int CyclesPerClient = 15;
    constexpr int FramesPerCycle = 3;
    // Room for each client's new connection while its last one has not yet been pumped away.
    ThreadedWebSocketServer server(4 * ClientThreads);
    WebSocketEventRecorder recorder(server);
    EchoReceivedData(recorder);
    uint16_t port = StartListening(server);

    std::atomic<int> finishedClients{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    for (int index = 0; index < ClientThreads; ++index) {
        // The index is captured by value because the loop changes it while the thread runs.
        clients.emplace_back([&, index] {
            for (int cycle = 0; cycle < CyclesPerClient; ++cycle) {
                WebSocketTestClient client(port);
                bool ok = client.IsConnected() && !client.Handshake().empty();
                for (int frame = 0; ok && frame < FramesPerCycle; ++frame) {
                    // The text is unique to its thread, cycle and frame, such as "2/14/0", so an
                    // echo delivered to the wrong connection or out of order fails the comparison.
                    std::string text = std::to_string(index) + "/" + std::to_string(cycle) + "/" + std::to_string(frame);
                    client.SendFrame(1, text);
                    ok = ReceivesEcho(client, text);
                }
                // The 15 cycles give each client five departures of each kind. The switch runs
                // even after a failed exchange.
                switch (cycle % 3) {
                    case 0: {
                        // Opcode 8 is a close frame, here without a status code. The server must
                        // answer with a close frame of its own and then end the stream.
                        client.SendFrame(8, "");
                        std::optional<WebSocketTestClient::Frame> echo = client.ReceiveFrame();
                        ok = ok && echo.has_value() && echo->opcode == 8 && client.WaitForEndOfStream();
                        break;
                    }
                    case 1:
                        client.Close();
                        break;
                    default:
                        client.Reset();
                        break;
                }
                failures += ok ? 0 : 1;
            }
            ++finishedClients;
        });
    }

    // Pumping has to come before joining: the clients wait for echoes that are sent from the pump,
    // so an immediate join would leave them blocked until their reads time out.
    EXPECT_TRUE(PumpUntil(server, [&] { return finishedClients == ClientThreads; }, StressTimeLimit));
    for (std::thread& client : clients) {
        client.join();
    }
    // 4 threads times 15 cycles make 60 connections, and with 3 frames each the server must report
    // 180 received packets.
    constexpr size_t Connections = ClientThreads * CyclesPerClient;
    // The clients can be finished before their last disconnects have been pumped, so the server is
    // pumped further until these have arrived.
    EXPECT_TRUE(PumpUntil(server, [&] { return recorder.Count("WebSocketDisconnected") == Connections; }));

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(recorder.Count("WebSocketAcceptedConnection"), Connections);
    EXPECT_EQ(recorder.Count("WebSocketReceivedData"), Connections * FramesPerCycle);
    EXPECT_EQ(recorder.Count("WebSocketError"), 0u);
}

TEST(WebSocketStressTest, DestroyingTheServerInTheMiddleOfTrafficEndsEveryClient) {
    constexpr int Rounds = 5;
    constexpr int MaximumFrames = 500;
    for (int round = 0; round < Rounds; ++round) {
        // The server is on the heap so that it can be destroyed in the middle of the round, while
        // the recorder lives on to be counted afterwards.
        auto server = std::make_unique<ThreadedWebSocketServer>(ClientThreads);
        WebSocketEventRecorder recorder(*server);
        EchoReceivedData(recorder);
        uint16_t port = StartListening(*server);

        std::atomic<int> echoes{0};
        std::vector<std::thread> clients;
        for (int index = 0; index < ClientThreads; ++index) {
            clients.emplace_back([&] {
                WebSocketTestClient client(port);
                if (!client.IsConnected() || client.Handshake().empty()) {
                    return;
                }
                for (int frame = 0; frame < MaximumFrames; ++frame) {
                    std::string text = std::to_string(frame);
                    client.SendFrame(1, text);
                    // A missing echo is the expected way out of this loop once the server is gone,
                    // so it isn't counted as a failure.
                    if (!ReceivesEcho(client, text)) {
                        return;
                    }
                    ++echoes;
                }
            });
        }

        // 20 echoes over all clients together show that traffic is flowing; they need not be
        // spread evenly.
        EXPECT_TRUE(PumpUntil(*server, [&] { return echoes >= 5 * ClientThreads; }, StressTimeLimit));
        // Destroying the server comes before the joins, because it is what ends the clients'
        // streams and lets their pending reads return.
        server.reset();
        for (std::thread& client : clients) {
            client.join();
        }
        // Had every client finished, there would be 2000 echoes; fewer prove that at least one was
        // cut off in mid-traffic.
        EXPECT_LT(echoes, MaximumFrames * ClientThreads);
        EXPECT_EQ(recorder.Count("WebSocketDisconnected"), recorder.Count("WebSocketAcceptedConnection"));
    }
}

}  // namespace
}  // namespace Mivra
