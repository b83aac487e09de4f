/*
 * Runs Socket against real loopback connections: a listener takes a port the system picks, a
 * LoopbackClient connects to it, and Accept fills a second Socket for the exchange. Calls report
 * failure through a Status passed in, so tests check that as well as the bytes. Calls that block
 * run on their own threads, with a BlockedCall holding the socket and the outcome, until Shutdown
 * releases them.
 */
#include "support/Socket.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "common/LoopbackClient.hpp"
#include "support/Thread.hpp"

namespace Vorn {
namespace {

// Listens on a port the system picks and gives that port.
uint16_t ListenOnFreePort(Socket& listener) {
    Status status;
    // Port 0 lets the system choose, so the tests do not depend on a fixed port being free; the
    // number is then read back from the bound socket.
    listener.Listen(status, 0);
    EXPECT_FALSE(status.failed) << status.message.Data();
    return BoundPort(listener.Handle());
}

std::string ReceiveExactly(Socket& socket, Status& status, uint32_t count) {
    std::string bytes(count, '\0');
    uint32_t filled = 0;
    // A stream may deliver the bytes in pieces, so the loop asks for the remainder until it has
    // count bytes. A return of 0, whether the peer closed or the call failed, ends it with a
    // shorter result.
    while (filled < count) {
        uint32_t received = socket.Receive(status, bytes.data() + filled, count - filled);
        if (received == 0) {
            break;
        }
        filled += received;
    }
    bytes.resize(filled);
    return bytes;
}

TEST(SocketTest, AcceptsALoopbackClientAndExchangesDataBothWays) {
    Socket listener;
    uint16_t port = ListenOnFreePort(listener);
    EXPECT_TRUE(HasNoDelay(listener.Handle()));

    // The system completes the connection in the listener's queue, so one thread can connect first
    // and accept afterwards.
    LoopbackClient client(port);
    ASSERT_TRUE(client.IsConnected());
    Status status;
    Socket connection;
    Platform::SocketAddress peer;
    listener.Accept(status, connection, peer);
    ASSERT_FALSE(status.failed) << status.message.Data();
    ASSERT_TRUE(connection.IsOpen());
    EXPECT_TRUE(HasNoDelay(connection.Handle()));

    client.Send("GET / HTTP/1.1");
    EXPECT_EQ(ReceiveExactly(connection, status, 14), "GET / HTTP/1.1");
    connection.Send(status, "HTTP/1.1 101", 12);
    EXPECT_EQ(client.Receive(12), "HTTP/1.1 101");

    client.Close();
    char byte;
    // An orderly close by the peer gives 0 bytes without a failure; status.failed tells it from an
    // error.
    EXPECT_EQ(connection.Receive(status, &byte, 1), 0u);
    EXPECT_FALSE(status.failed);
}

TEST(SocketTest, PortInUseFailsAtBindWithTheSystemTextAndLeavesNoSocket) {
    Socket first;
    uint16_t port = ListenOnFreePort(first);

    Socket second;
    Status status;
    second.Listen(status, port);
    EXPECT_TRUE(status.failed);
    EXPECT_EQ(status.errorCode, EADDRINUSE);
    EXPECT_STREQ(status.message.Data(), "Address already in use");
    EXPECT_FALSE(second.IsOpen());
}

TEST(SocketTest, ListeningAgainClosesTheFirstSocketBeforeTheSecond) {
    Socket listener;
    uint16_t port = ListenOnFreePort(listener);
    Status status;
    // The same port again binds only because the first socket is gone.
    listener.Listen(status, port);
    ASSERT_FALSE(status.failed) << status.message.Data();

    LoopbackClient client(port);
    ASSERT_TRUE(client.IsConnected());
    Socket connection;
    Platform::SocketAddress peer;
    listener.Accept(status, connection, peer);
    EXPECT_FALSE(status.failed);
}

TEST(SocketTest, ResolverFailureCarriesTheResolverText) {
    Platform::SocketAddress address;
    Status status;
    // Address family -1 does not exist, which makes the resolver fail without depending on a
    // network.
    Socket::ResolveAddress(status, address, nullptr, 8006, -1, Platform::StreamSocket);
    EXPECT_TRUE(status.failed);
    EXPECT_NE(status.errorCode, 0);
    EXPECT_STREQ(status.message.Data(), "ai_family not supported");
}

TEST(SocketTest, SendingToAClientThatHasGoneFailsInsteadOfEndingTheProcess) {
    Socket listener;
    LoopbackClient client(ListenOnFreePort(listener));
    Status status;
    Socket connection;
    Platform::SocketAddress peer;
    listener.Accept(status, connection, peer);
    ASSERT_FALSE(status.failed);
    client.Close();

    const char bytes[1024] = {};
    // The first sends can succeed because the system only buffers them; the failure shows once the
    // closed peer has answered with a reset. A plain send on a broken connection raises SIGPIPE,
    // which by default ends the process.
    for (int attempt = 0; attempt < 100 && !status.failed; ++attempt) {
        connection.Send(status, bytes, sizeof bytes);
    }
    EXPECT_TRUE(status.failed);
    EXPECT_TRUE(status.errorCode == EPIPE || status.errorCode == ECONNRESET) << status.message.Data();
}

struct BlockedCall {
    explicit BlockedCall(Socket& socket) : socket(&socket) {}

    Socket* socket;
    Status status;
    // Starts at 1 so that 0 can only come from Receive.
    uint32_t received = 1;
};

uint32_t AcceptOnce(void* parameter) {
    auto* call = static_cast<BlockedCall*>(parameter);
    Socket connection;
    Platform::SocketAddress peer;
    call->socket->Accept(call->status, connection, peer);
    return 0;
}

uint32_t ReceiveOnce(void* parameter) {
    auto* call = static_cast<BlockedCall*>(parameter);
    char byte;
    call->received = call->socket->Receive(call->status, &byte, 1);
    return 0;
}

TEST(SocketTest, ShutdownReleasesThreadsBlockedInAcceptAndReceive) {
    Socket listener;
    LoopbackClient client(ListenOnFreePort(listener));
    Status status;
    Socket connection;
    Platform::SocketAddress peer;
    listener.Accept(status, connection, peer);
    ASSERT_FALSE(status.failed);

    BlockedCall accepting(listener);
    BlockedCall receiving(connection);
    Thread acceptThread;
    Thread receiveThread;
    ASSERT_TRUE(acceptThread.Initialize(AcceptOnce, &accepting, "WebSocketAccept"));
    ASSERT_TRUE(receiveThread.Initialize(ReceiveOnce, &receiving, "WebSocketReceive"));
    acceptThread.Resume();
    receiveThread.Resume();

    // Either thread may still be on its way to its call; a shutdown lasts, so a call made
    // afterwards returns too.
    listener.Shutdown(status);
    connection.Shutdown(status);
    acceptThread.WaitForCompletion();
    receiveThread.WaitForCompletion();
    EXPECT_TRUE(accepting.status.failed);
    EXPECT_EQ(receiving.received, 0u);
    // Shutdown keeps the handle open, so a thread still using it cannot meet a number reused for
    // another socket.
    EXPECT_TRUE(listener.IsOpen());
}

}  // namespace
}  // namespace Vorn
