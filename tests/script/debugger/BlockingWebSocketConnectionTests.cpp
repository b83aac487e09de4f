/*
 * Drives a server-side WebSocket connection over a real local socket, with a raw test client at
 * the other end that can send broken frames, stop midway or reset. Reading is checked for how
 * bytes become packets: several frames in one segment, one frame in many, fragments joined, and
 * protocol errors. An orderly end gives None without a failure, a socket error gives None with its
 * error code, and a protocol error gives None with code 0 and a message. Writing is checked for
 * frame lengths and for a client that has gone.
 */
#include "script/debugger/BlockingWebSocketConnection.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <chrono>
#include <string>
#include <thread>

#include "WebSocketServerHarness.hpp"
#include "WebSocketTestClient.hpp"
#include "script/debugger/BlockingWebSocketListener.hpp"

namespace Mivra {
namespace {

// A connection accepted from a raw client, before any handshake: frames go straight over it.
struct AcceptedConnection {
    // The client connects before Accept is called on the same thread. This does not hang, because
    // the system completes connections to a listening socket by itself and queues them for Accept.
    // The checks are EXPECT because ASSERT returns from its function, which a constructor does not
    // allow.
    AcceptedConnection() {
        Vorn::Status status;
        listener.GetSocket().Listen(status, 0);
        EXPECT_FALSE(status.failed) << status.message.Data();
        client = std::make_unique<WebSocketTestClient>(BoundPort(listener.GetSocket().Handle()));
        EXPECT_TRUE(client->IsConnected());
        listener.Accept(status, connection);
        EXPECT_FALSE(status.failed) << status.message.Data();
    }

    // Reads one packet; answers its type and sets data and status.
    WebSocketPacketType Read(std::string& data, Vorn::Status& status) {
        Vorn::String received;
        WebSocketPacketType type = connection.ReadPacket(status, received);
        data = TextOf(received);
        return type;
    }

    // Members are destroyed in reverse order, so the client goes first and the listener last. The
    // client is held by pointer because its port is known only once the listener is bound.
    BlockingWebSocketListener listener;
    BlockingWebSocketConnection connection;
    std::unique_ptr<WebSocketTestClient> client;
};

class BlockingWebSocketConnectionTest : public testing::Test, protected AcceptedConnection {};

TEST_F(BlockingWebSocketConnectionTest, FramesOfOneSegmentAreReturnedOneByOneWithoutReadingAgain) {
    client->Send(WebSocketTestClient::MaskedFrame(1, "first") + WebSocketTestClient::MaskedFrame(2, "second") +
                 WebSocketTestClient::MaskedFrame(9, ""));
    // Ended at once: a read of the socket before the last frame is returned would find no frame.
    client->EndSending();

    std::string data;
    Vorn::Status status;
    EXPECT_EQ(Read(data, status), WebSocketPacketType::Text);
    EXPECT_EQ(data, "first");
    EXPECT_EQ(Read(data, status), WebSocketPacketType::Binary);
    EXPECT_EQ(data, "second");
    EXPECT_EQ(Read(data, status), WebSocketPacketType::Ping);
    EXPECT_EQ(data, "");
    // With the three frames used up, this read meets the end of the stream, which is no failure.
    EXPECT_EQ(Read(data, status), WebSocketPacketType::None);
    EXPECT_FALSE(status.failed);
}

TEST_F(BlockingWebSocketConnectionTest, AssemblesAFrameArrivingOneByteAtATime) {
    // 126 bytes: the 7-bit code 126 announces a 16-bit length of 126.
    std::string payload;
    for (int i = 0; i < 126; ++i) {
        payload += static_cast<char>('a' + i % 26);
    }
    std::string frame = WebSocketTestClient::MaskedFrame(1, payload);
    // Sending needs its own thread because Read blocks until the whole frame is there. The pause
    // after each byte makes it likely that the bytes arrive in separate reads instead of being
    // merged by the socket.
    std::thread sender([&] {
        for (char byte : frame) {
            client->Send(std::string(1, byte));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::string data;
    Vorn::Status status;
    EXPECT_EQ(Read(data, status), WebSocketPacketType::Text);
    sender.join();
    EXPECT_EQ(data, payload);
    EXPECT_FALSE(status.failed);
}

TEST_F(BlockingWebSocketConnectionTest, AStreamEndingMidFrameGivesNoPacketAndNoFailure) {
    std::string frame = WebSocketTestClient::MaskedFrame(1, "cut short");
    // A short masked frame has two header bytes and a four-byte mask, so nine bytes stop three
    // bytes into the payload.
    client->Send(frame.substr(0, 9));
    client->Close();

    std::string data;
    Vorn::Status status;
    EXPECT_EQ(Read(data, status), WebSocketPacketType::None);
    EXPECT_EQ(data, "");
    EXPECT_FALSE(status.failed);
}

TEST_F(BlockingWebSocketConnectionTest, AResetGivesNoPacketAndTheResetError) {
    client->Reset();
    std::string data;
    Vorn::Status status;
    EXPECT_EQ(Read(data, status), WebSocketPacketType::None);
    EXPECT_TRUE(status.failed);
    EXPECT_EQ(status.errorCode, ECONNRESET);
}

TEST(BlockingWebSocketConnectionLimitTest, AFrameLongerThanTheMaximumFailsWithoutWaitingForIt) {
    // Lengths of 2^32 + 5 (whose low 32 bits alone would say 5) and of one byte over the maximum.
    const std::string headers[] = {
        std::string("\x81\xFF\x00\x00\x00\x01\x00\x00\x00\x05", 10),
        std::string("\x82\xFF\x00\x00\x00\x00\x01\x00\x00\x01", 10),
    };
    // The second byte, FF, is the mask bit with length code 127, so eight length bytes follow.
    // "mask" stands in for the four-byte masking key and completes the header. No payload follows
    // and the client stays open, so a read that waited for the payload would hang.
    for (const std::string& header : headers) {
        AcceptedConnection accepted;
        accepted.client->Send(header + "mask");
        std::string data;
        Vorn::Status status;
        EXPECT_EQ(accepted.Read(data, status), WebSocketPacketType::None);
        EXPECT_TRUE(status.failed);
        EXPECT_EQ(status.errorCode, 0);
        EXPECT_EQ(TextOf(status.message), "The client sent a frame longer than 16777216 bytes");
    }
}

TEST_F(BlockingWebSocketConnectionTest, AFragmentedMessageIsJoinedAndControlFramesBetweenItsFragmentsComeFirst) {
    // RawFrame takes the whole first byte: 01 begins a text message without the final bit, 00
    // continues it and 80 continues and ends it. The ping is returned while "frag" is held back,
    // so the connection must keep the fragments from one ReadPacket call to the next. The joined
    // message has the type of its first frame.
    client->Send(WebSocketTestClient::RawFrame(0x01, "frag") + WebSocketTestClient::MaskedFrame(9, "between") +
                 WebSocketTestClient::RawFrame(0x00, "men") + WebSocketTestClient::RawFrame(0x80, "ted") +
                 WebSocketTestClient::MaskedFrame(2, "whole"));
    client->EndSending();

    std::string data;
    Vorn::Status status;
    EXPECT_EQ(Read(data, status), WebSocketPacketType::Ping);
    EXPECT_EQ(data, "between");
    EXPECT_EQ(Read(data, status), WebSocketPacketType::Text);
    EXPECT_EQ(data, "fragmented");
    EXPECT_EQ(Read(data, status), WebSocketPacketType::Binary);
    EXPECT_EQ(data, "whole");
    EXPECT_EQ(Read(data, status), WebSocketPacketType::None);
    EXPECT_FALSE(status.failed);
}

TEST(BlockingWebSocketConnectionProtocolTest, AFrameThatBreaksTheProtocolFailsTheRead) {
    // Two halves make exactly 16777216 bytes, which is still allowed, and the one byte after them
    // goes over. Each frame alone is within the limit, so only the running total of the message
    // can catch it.
    const std::string half(8u << 20, 'h');
    const struct {
        std::string frames;
        const char* message;
    } cases[] = {
        {WebSocketTestClient::RawFrame(0x81, "plain", false), "The client sent an unmasked frame"},
        {WebSocketTestClient::RawFrame(0xC1, "compressed"), "The client sent a frame with reserved bits set"},
        {WebSocketTestClient::RawFrame(0x83, ""), "The client sent a frame of unknown opcode 3"},
        {WebSocketTestClient::RawFrame(0x8B, ""), "The client sent a frame of unknown opcode 11"},
        {WebSocketTestClient::MaskedFrame(9, std::string(126, 'p')),
         "The client sent a control frame that is fragmented or longer than 125 bytes"},
        {WebSocketTestClient::RawFrame(0x08, ""), "The client sent a control frame that is fragmented or longer than 125 bytes"},
        {WebSocketTestClient::RawFrame(0x80, "orphan"), "The client continued a message it had not begun"},
        {WebSocketTestClient::RawFrame(0x01, "one") + WebSocketTestClient::MaskedFrame(1, "two"),
         "The client began a message before it had finished the one before"},
        {WebSocketTestClient::RawFrame(0x02, half) + WebSocketTestClient::RawFrame(0x00, half) + WebSocketTestClient::RawFrame(0x80, "!"),
         "The client sent a message longer than 16777216 bytes"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.message);
        AcceptedConnection accepted;
        // The largest case sends over 16 MB, more than the socket's buffers can be counted on to
        // take, so a send on this thread could block before Read begins. Each case has its own
        // connection, since a failed read leaves the stream partly consumed.
        std::thread sender([&] { accepted.client->Send(test.frames); });
        std::string data;
        Vorn::Status status;
        EXPECT_EQ(accepted.Read(data, status), WebSocketPacketType::None);
        // Closing with bytes unread resets the connection, which ends a send still blocked.
        Vorn::Status closed;
        accepted.connection.GetSocket().Close(closed);
        sender.join();
        EXPECT_TRUE(status.failed);
        EXPECT_EQ(status.errorCode, 0);
        EXPECT_EQ(TextOf(status.message), test.message);
    }
}

TEST_F(BlockingWebSocketConnectionTest, WritesWholeUnmaskedFramesOfEveryLength) {
    // The lengths lie on both sides of each change of header form: up to 125 in the 7-bit code,
    // 126 to 65535 in 16 bits, and 65536 upwards in 64 bits.
    for (uint32_t length : {0u, 125u, 126u, 65535u, 65536u, 200000u}) {
        std::string payload(length, 'p');
        Vorn::Status status;
        // The client reads meanwhile: a large frame does not fit the socket's buffers.
        std::thread reader([&] {
            std::optional<WebSocketTestClient::Frame> frame = client->ReceiveFrame();
            // ASSERT returns from the lambda alone, which keeps the empty optional from being read
            // while the thread can still be joined.
            ASSERT_TRUE(frame.has_value()) << length;
            EXPECT_EQ(frame->opcode, 1);
            EXPECT_EQ(frame->payload, payload);
        });
        connection.WritePacket(status, payload.data(), length, WebSocketPacketType::Text);
        reader.join();
        EXPECT_FALSE(status.failed);
    }
}

TEST_F(BlockingWebSocketConnectionTest, WritingToAClientThatHasGoneFailsQuietly) {
    client->Reset();
    // Once the reset has arrived the first write fails; a further one would raise SIGPIPE if
    // the socket let it. Only a hang keeps the reset away until the time limit.
    Vorn::Status status;
    // Writes may succeed until the reset arrives, as they only hand bytes to the system, so the
    // loop repeats until one fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!status.failed && std::chrono::steady_clock::now() < deadline) {
        connection.WritePacket(status, "x", 1, WebSocketPacketType::Text);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(status.failed);
    // A fresh status shows that this second write fails by itself. Its code can differ from the
    // first one's, as a socket may report a reset once and a broken pipe afterwards, so no single
    // code is expected.
    Vorn::Status again;
    connection.WritePacket(again, "x", 1, WebSocketPacketType::Text);
    EXPECT_TRUE(again.failed);
    EXPECT_TRUE(IsLostConnectionError(again.errorCode)) << again.errorCode;
}

}  // namespace
}  // namespace Mivra
