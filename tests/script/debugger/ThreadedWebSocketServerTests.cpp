#include "script/debugger/ThreadedWebSocketServer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "WebSocketServerHarness.hpp"
#include "WebSocketTestClient.hpp"
#include "script/debugger/ThreadedWebSocketConnection.hpp"

namespace Mivra {
namespace {

const std::string Accepted = "WebSocketAcceptedConnection";
const std::string Disconnected = "WebSocketDisconnected";
const std::string Error = "WebSocketError";
const std::string Received = "WebSocketReceivedData";

const std::string SampleReply =
    "HTTP/1.1 101 Switching Protocols\r\n"
    "Upgrade: websocket\r\n"
    "Connection: Upgrade\r\n"
    "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"
    "\r\n";

class ThreadedWebSocketServerTest : public testing::Test {
protected:
    // Connects a client, completes its handshake and pumps until the server has raised its
    // acceptance.
    std::unique_ptr<WebSocketTestClient> ConnectClient() {
        auto client = std::make_unique<WebSocketTestClient>(port);
        EXPECT_TRUE(client->IsConnected());
        EXPECT_EQ(client->Handshake(), SampleReply);
        size_t accepted = recorder.Count(Accepted) + 1;
        EXPECT_TRUE(PumpUntil(server, [&] { return recorder.Count(Accepted) == accepted; }));
        return client;
    }

    bool PumpUntilCount(const std::string& name, size_t count) {
        return PumpUntil(server, [&] { return recorder.Count(name) >= count; });
    }

    ThreadedWebSocketServer server{1};
    WebSocketEventRecorder recorder{server};
    uint16_t port = StartListening(server);
};

TEST_F(ThreadedWebSocketServerTest, ExchangesTextFramesAnswersPingsAndEchoesTheClose) {
    std::unique_ptr<WebSocketTestClient> client = ConnectClient();
    ASSERT_EQ(recorder.events.size(), 1u);
    ThreadedWebSocketConnection* connection = recorder.events[0].connection;
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(TextOf(connection->Blocking().RequestHeaders().FindPair(Vorn::String("Host"))->value), "127.0.0.1");

    client->SendFrame(1, "hello server");
    ASSERT_TRUE(PumpUntilCount(Received, 1));
    EXPECT_EQ(recorder.events[1].connection, connection);
    EXPECT_EQ(recorder.events[1].packetType, WebSocketPacketType::Text);
    EXPECT_EQ(recorder.events[1].data, "hello server");

    server.SendPacketToAll(Vorn::String("hello client"), WebSocketPacketType::Text);
    std::optional<WebSocketTestClient::Frame> frame = client->ReceiveFrame();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->opcode, 1);
    EXPECT_EQ(frame->payload, "hello client");

    client->SendFrame(9, "are you there");
    frame = PumpDuring(server, [&] { return client->ReceiveFrame(); });
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->opcode, 10);
    EXPECT_EQ(frame->payload, "are you there");

    const std::string closePayload("\x03\xE8" "bye", 5);
    client->SendFrame(8, closePayload);
    frame = PumpDuring(server, [&] { return client->ReceiveFrame(); });
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->opcode, 8);
    EXPECT_EQ(frame->payload, closePayload);
    EXPECT_TRUE(PumpDuring(server, [&] { return client->WaitForEndOfStream(); }));
    ASSERT_TRUE(PumpUntilCount(Disconnected, 1));

    EXPECT_EQ(recorder.events.back().name, Disconnected);
    EXPECT_EQ(recorder.events.back().connection, connection);
    EXPECT_EQ(recorder.Count(Error), 0u);
    EXPECT_EQ(recorder.ReceivedData(), std::vector<std::string>{"hello server"});
}

// Closed at once, also while nothing pumps the server and the connection it keeps has not even
// been handed out yet.
TEST_F(ThreadedWebSocketServerTest, AClientBeyondTheMaximumIsClosedRightAfterItsHandshake) {
    WebSocketTestClient first(port);
    EXPECT_EQ(first.Handshake(), SampleReply);
    for (int i = 0; i < 3; ++i) {
        WebSocketTestClient next(port);
        EXPECT_EQ(next.Handshake(), SampleReply);
        EXPECT_TRUE(next.WaitForEndOfStream()) << "client " << i << " beyond the maximum was not closed";
    }

    first.SendFrame(1, "still here");
    ASSERT_TRUE(PumpUntilCount(Received, 1));
    EXPECT_EQ(recorder.Count(Accepted), 1u);
    EXPECT_EQ(recorder.Count(Disconnected), 0u);
    EXPECT_EQ(recorder.ReceivedData(), std::vector<std::string>{"still here"});
}

// A request for the sample key with the header lines given.
std::string RequestWith(const std::string& headers) {
    return "GET / HTTP/1.1\r\n" + headers + "Sec-WebSocket-Key: " + WebSocketTestClient::SampleKey + "\r\n\r\n";
}

TEST_F(ThreadedWebSocketServerTest, RefusedHandshakesRaiseNothingAndTheServerGoesOn) {
    const std::string requests[] = {
        "GET /debugger HTTP/1.1\r\nSec-WebSocket-Key: a\r\n\r\n",
        "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nNot a header line\r\n\r\n",
        "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
        "GET / HTTP/1.1\r\nsec-websocket-key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n",
        "GET / HTTP/1.1\r\nX-Endless: " + std::string(20000, 'a'),
        // Pages on other sites, and pages without a site of their own, may not reach the debugger.
        "GET / HTTP/1.1\r\nOrigin: http://example.com\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n",
        "GET / HTTP/1.1\r\nOrigin: null\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n",
        // Header names are matched whatever their letter case and blanks before the colon, and a
        // request may name one origin only.
        RequestWith("origin: http://evil.example\r\n"),
        RequestWith("ORIGIN: http://evil.example\r\n"),
        RequestWith("Origin : http://evil.example\r\n"),
        RequestWith("Origin: http://evil.example\r\nOrigin: http://localhost\r\n"),
        RequestWith("Origin: http://localhost\r\norigin: http://localhost\r\n"),
        // Ends its side before the request is complete: a port scan, not a client.
        "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n",
    };
    for (const std::string& request : requests) {
        WebSocketTestClient client(port);
        client.Send(request);
        client.EndSending();
        std::string reply;
        EXPECT_TRUE(client.ReceiveUntilEnd(reply)) << request.substr(0, 40);
        EXPECT_EQ(reply, "") << request.substr(0, 40);
    }

    std::unique_ptr<WebSocketTestClient> client = ConnectClient();
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].name, Accepted);
}

TEST_F(ThreadedWebSocketServerTest, AnAbruptResetDisconnectsWithoutAnError) {
    std::unique_ptr<WebSocketTestClient> client = ConnectClient();
    client->Reset();
    ASSERT_TRUE(PumpUntilCount(Disconnected, 1));
    EXPECT_EQ(recorder.Count(Error), 0u);
}

TEST_F(ThreadedWebSocketServerTest, AClientThatDisconnectsMidFrameIsDisconnectedWithoutAnError) {
    std::unique_ptr<WebSocketTestClient> client = ConnectClient();
    std::string frame = WebSocketTestClient::MaskedFrame(1, "never finished");
    client->Send(frame.substr(0, frame.size() - 3));
    client->Close();
    ASSERT_TRUE(PumpUntilCount(Disconnected, 1));
    EXPECT_EQ(recorder.Count(Error), 0u);
    EXPECT_EQ(recorder.Count(Received), 0u);
}

TEST_F(ThreadedWebSocketServerTest, AnOversizedFrameClosesOnlyThatConnectionWithAnError) {
    std::unique_ptr<WebSocketTestClient> client = ConnectClient();
    client->Send(std::string("\x81\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF" "mask", 14));
    ASSERT_TRUE(PumpUntilCount(Disconnected, 1));
    ASSERT_EQ(recorder.Count(Error), 1u);
    const RecordedWebSocketEvent& error = recorder.events[1];
    EXPECT_EQ(error.name, Error);
    EXPECT_TRUE(error.failed);
    EXPECT_EQ(error.errorCode, 0);
    EXPECT_EQ(error.message, "The client sent a frame longer than 16777216 bytes");
    EXPECT_TRUE(client->WaitForEndOfStream());

    std::unique_ptr<WebSocketTestClient> next = ConnectClient();
    next->SendFrame(1, "served");
    EXPECT_TRUE(PumpUntilCount(Received, 1));
}

TEST_F(ThreadedWebSocketServerTest, AFragmentedMessageArrivesWholeAndPongsAreIgnored) {
    std::unique_ptr<WebSocketTestClient> client = ConnectClient();
    client->Send(WebSocketTestClient::RawFrame(0x01, "first ") + WebSocketTestClient::MaskedFrame(9, "between") +
                 WebSocketTestClient::RawFrame(0x80, "part") + WebSocketTestClient::MaskedFrame(10, "unasked pong") +
                 WebSocketTestClient::MaskedFrame(2, "binary"));
    std::optional<WebSocketTestClient::Frame> pong = PumpDuring(server, [&] { return client->ReceiveFrame(); });
    ASSERT_TRUE(pong.has_value());
    EXPECT_EQ(pong->opcode, 10);
    EXPECT_EQ(pong->payload, "between");
    ASSERT_TRUE(PumpUntilCount(Received, 2));
    EXPECT_EQ(recorder.ReceivedData(), (std::vector<std::string>{"first part", "binary"}));
    EXPECT_EQ(recorder.events[1].packetType, WebSocketPacketType::Text);
    EXPECT_EQ(recorder.events.back().packetType, WebSocketPacketType::Binary);
}

TEST_F(ThreadedWebSocketServerTest, AFrameThatBreaksTheProtocolClosesTheConnectionWithAnError) {
    std::unique_ptr<WebSocketTestClient> client = ConnectClient();
    client->Send(WebSocketTestClient::RawFrame(0x81, "not masked", false));
    ASSERT_TRUE(PumpUntilCount(Disconnected, 1));
    ASSERT_EQ(recorder.Count(Error), 1u);
    EXPECT_EQ(recorder.events[1].name, Error);
    EXPECT_EQ(recorder.events[1].message, "The client sent an unmasked frame");
    EXPECT_EQ(recorder.Count(Received), 0u);
    EXPECT_TRUE(client->WaitForEndOfStream());
}

TEST_F(ThreadedWebSocketServerTest, AClientThatNeverReadsIsClosedOnceItsQueueIsFull) {
    std::unique_ptr<WebSocketTestClient> client = ConnectClient();
    // Every ping asks for a pong the client never reads: more than the queue holds, once the
    // sockets' own buffers are full.
    std::string pings;
    for (int i = 0; i < 1000; ++i) {
        pings += WebSocketTestClient::MaskedFrame(9, std::string(125, 'p'));
    }
    std::atomic<bool> stop{false};
    std::thread flood([&] {
        for (int round = 0; round < 500 && !stop; ++round) {
            client->Send(pings);
        }
    });
    const bool closed = PumpUntil(server, [&] { return recorder.Count(Disconnected) == 1; });
    stop = true;
    flood.join();

    ASSERT_TRUE(closed);
    ASSERT_EQ(recorder.Count(Error), 1u);
    EXPECT_EQ(recorder.events[1].message, "The client does not read what it is sent: more than 16777216 bytes wait for it");
    EXPECT_EQ(recorder.events.back().name, Disconnected);
}

TEST_F(ThreadedWebSocketServerTest, EverythingWaitsInTheQueuesUntilThePump) {
    WebSocketTestClient client(port);
    EXPECT_EQ(client.Handshake(), SampleReply);
    client.Send(WebSocketTestClient::MaskedFrame(1, "one") + WebSocketTestClient::MaskedFrame(1, "two"));
    client.SendFrame(1, "three");
    client.Close();

    ASSERT_TRUE(PumpUntilCount(Disconnected, 1));
    std::vector<std::string> names;
    for (const RecordedWebSocketEvent& event : recorder.events) {
        names.push_back(event.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{Accepted, Received, Received, Received, Disconnected}));
    EXPECT_EQ(recorder.ReceivedData(), (std::vector<std::string>{"one", "two", "three"}));
}

// Lets a number of packets through in each pump. It is asked only while a packet waits, so each
// refusal is a packet left for a later pump.
class PacketsPerPump : public ReceiveBudget {
public:
    explicit PacketsPerPump(uint32_t perPump) : perPump(perPump) {}
    void Pump(ThreadedWebSocketServer& server) {
        left = perPump;
        server.Update(this);
    }
    bool Allows() override {
        if (left == 0) {
            ++refused;
            return false;
        }
        --left;
        return true;
    }

    uint32_t refused = 0;

private:
    const uint32_t perPump;
    uint32_t left = 0;
};

// Pumps with the budget every millisecond until done() holds or the time limit has passed.
template <typename Condition>
void PumpWithBudgetUntil(ThreadedWebSocketServer& server, PacketsPerPump& budget, Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + PumpTimeLimit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        budget.Pump(server);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Seven frames go at once, and pumps follow until all are raised. A pump may come while the
// receive thread has queued too few of them for any to wait past it, so rounds of seven follow
// until a packet has waited for a later pump.
TEST_F(ThreadedWebSocketServerTest, APumpRaisesWhatItsBudgetAllowsAndTheRestWaitsInOrder) {
    std::unique_ptr<WebSocketTestClient> client = ConnectClient();
    PacketsPerPump budget(2);
    std::vector<std::string> sent;
    size_t mostPerPump = 0;
    const auto deadline = std::chrono::steady_clock::now() + PumpTimeLimit;
    while (budget.refused == 0 && std::chrono::steady_clock::now() < deadline) {
        std::string frames;
        for (int i = 0; i < 7; ++i) {
            sent.push_back("message " + std::to_string(sent.size()));
            frames += WebSocketTestClient::MaskedFrame(1, sent.back());
        }
        client->Send(frames);
        while (recorder.Count(Received) < sent.size() && std::chrono::steady_clock::now() < deadline) {
            const size_t before = recorder.Count(Received);
            budget.Pump(server);
            mostPerPump = std::max(mostPerPump, recorder.Count(Received) - before);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_GT(budget.refused, 0u);
    EXPECT_EQ(recorder.ReceivedData(), sent);
    EXPECT_EQ(mostPerPump, 2u);
}

// A client that resets its connection can be answered no more: what it sent and still waits is
// dropped at once, not raised a packet at a time. Once packets wait, the client resets, and pumps
// that let no packet through follow: they close the connection only if the backlog need not be
// raised first.
TEST_F(ThreadedWebSocketServerTest, AClientThatResetsItsConnectionTakesItsBacklogAlong) {
    constexpr int Backlog = 2000;
    std::unique_ptr<WebSocketTestClient> client = ConnectClient();
    std::string frames;
    for (int i = 0; i < Backlog; ++i) {
        frames += WebSocketTestClient::MaskedFrame(1, "query");
    }
    client->Send(frames);
    PacketsPerPump one(1);
    PumpWithBudgetUntil(server, one, [&] { return recorder.Count(Received) > 0; });
    ASSERT_EQ(recorder.Count(Received), 1u);
    PacketsPerPump none(0);
    PumpWithBudgetUntil(server, none, [&] { return none.refused > 0; });
    ASSERT_GT(none.refused, 0u) << "no packet waited";
    client->Reset();
    PumpWithBudgetUntil(server, none, [&] { return recorder.Count(Disconnected) > 0; });
    ASSERT_EQ(recorder.Count(Disconnected), 1u);
    EXPECT_EQ(recorder.Count(Received), 1u);
    EXPECT_EQ(recorder.Count(Error), 0u);
}

TEST(ThreadedWebSocketServerHandshakeTest, AClientThatNeverCompletesItsHandshakeDoesNotKeepOthersOut) {
    constexpr uint32_t TimeLimitMilliseconds = 300;
    ThreadedWebSocketServer server(1);
    WebSocketEventRecorder recorder(server);
    server.Listener().SetHandshakeTimeLimit(TimeLimitMilliseconds);
    uint16_t port = StartListening(server);

    WebSocketTestClient silent(port);
    WebSocketTestClient halfway(port);
    halfway.Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    // Served without waiting for the two before it, which are refused once their time is up.
    WebSocketTestClient next(port);
    EXPECT_EQ(next.Handshake(), SampleReply);
    EXPECT_TRUE(PumpUntil(server, [&] { return recorder.Count(Accepted) == 1; }));
    for (WebSocketTestClient* refused : {&silent, &halfway}) {
        std::string reply;
        EXPECT_TRUE(refused->ReceiveUntilEnd(reply));
        EXPECT_EQ(reply, "");
    }
    // A client on this machine that names its origin is served.
    for (const char* origin : {"Origin: http://localhost:8006\r\n", "oRiGiN :  http://127.0.0.1 \r\n"}) {
        WebSocketTestClient local(port);
        local.Send(RequestWith(origin));
        EXPECT_EQ(local.ReceiveHandshakeReply(), SampleReply) << origin;
    }
}

// Handshakes run side by side: clients that send their requests a byte at a time, each for
// longer than the handshake's time limit, keep no client that sends its whole request waiting.
TEST(ThreadedWebSocketServerHandshakeTest, SlowClientsKeepNoOtherClientWaiting) {
    constexpr int SlowClients = 20;
    constexpr auto ByteInterval = std::chrono::milliseconds(500);
    ThreadedWebSocketServer server(1);
    WebSocketEventRecorder recorder(server);
    uint16_t port = StartListening(server);

    std::vector<std::unique_ptr<WebSocketTestClient>> slow;
    for (int i = 0; i < SlowClients; ++i) {
        slow.push_back(std::make_unique<WebSocketTestClient>(port));
    }
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        const std::string request = RequestWith("Host: 127.0.0.1\r\n");
        for (size_t next = 0; next < request.size() && !stop; ++next) {
            for (std::unique_ptr<WebSocketTestClient>& client : slow) {
                client->Send(request.substr(next, 1));
            }
            const auto due = std::chrono::steady_clock::now() + ByteInterval;
            while (!stop && std::chrono::steady_clock::now() < due) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    });

    // The reply must come within the client's read time limit.
    WebSocketTestClient whole(port);
    EXPECT_EQ(whole.Handshake(), SampleReply) << "the client was not served while slow clients sent their requests";
    EXPECT_TRUE(PumpUntil(server, [&] { return recorder.Count(Accepted) == 1; }))
        << "the server did not raise the client's acceptance";
    stop = true;
    trickle.join();
}

TEST(ThreadedWebSocketServerLifetimeTest, DestructionJoinsEveryThreadWhateverTheyAreDoing) {
    auto server = std::make_unique<ThreadedWebSocketServer>(1);
    WebSocketEventRecorder recorder(*server);
    uint16_t port = StartListening(*server);

    WebSocketTestClient connected(port);
    EXPECT_EQ(connected.Handshake(), SampleReply);
    ASSERT_TRUE(PumpUntil(*server, [&] { return recorder.Count(Accepted) == 1; }));
    connected.SendFrame(1, "never pumped");
    // Blocks the accept thread inside a handshake.
    WebSocketTestClient halfway(port);
    halfway.Send("GET / HTTP/1.1\r\n");

    server.reset();
    EXPECT_TRUE(connected.WaitForEndOfStream());
    std::string reply;
    EXPECT_TRUE(halfway.ReceiveUntilEnd(reply));
    EXPECT_EQ(reply, "");
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.back().name, Disconnected);
}

TEST(ThreadedWebSocketServerLifetimeTest, AFailedListenLetsTheAcceptThreadEndAtOnce) {
    ThreadedWebSocketServer first(1);
    uint16_t port = StartListening(first);

    ThreadedWebSocketServer second(1);
    WebSocketEventRecorder recorder(second);
    Vorn::Status status;
    second.Listener().ListeningSocket().Listen(status, port);
    EXPECT_TRUE(status.failed);
    second.Listener().StartAcceptThread();
    // Nothing to wait for: the pump finds the thread ended and the listener already closed.
    PumpUntil(second, [] { return false; }, std::chrono::milliseconds(20));
    EXPECT_TRUE(recorder.events.empty());
}

}  // namespace
}  // namespace Mivra
