/*
 * Runs the server's parsing of the HTTP upgrade request on plain strings, without a socket.
 * Requests go through a helper that cuts them into pieces and feeds these to a handshake, which
 * fills the caller's headers and status for the test to inspect. Three outcomes are told apart:
 * complete, failed with a message, and still waiting for more bytes, which is false without a
 * failure. The accept value and the origin check are static functions and are tested directly.
 */
#include "script/debugger/WebSocketHandshake.hpp"

#include <gtest/gtest.h>

#include <string>

#include "WebSocketServerHarness.hpp"

namespace Mivra {
namespace {

// Feeds the request to a handshake in pieces of pieceSize bytes, stopping where it completes
// or fails; answers whether it completed.
bool ConsumeRequest(WebSocketHeaders& headers, Vorn::Status& status, const std::string& request,
                    size_t pieceSize = 4096) {
    // The handshake lives for this call only; the fields it parsed are read afterwards from the
    // caller's headers.
    WebSocketHandshake handshake(headers);
    for (size_t start = 0; start < request.size(); start += pieceSize) {
        // The last piece may be shorter: 10 bytes in pieces of 4 go in as 4, 4 and 2.
        size_t count = std::min(pieceSize, request.size() - start);
        bool complete = handshake.Consume(status, request.data() + start, static_cast<uint32_t>(count));
        if (complete || status.failed) {
            return complete;
        }
    }
    // The request ran out before its header block ended. The caller sees false with a status that
    // has not failed.
    return false;
}

std::string HeaderValue(const WebSocketHeaders& headers, const char* name) {
    const WebSocketHeaders::PairType* found = headers.FindPair(Vorn::String(name));
    // The marker keeps a field that is absent apart from one that is present with an empty value.
    return found != nullptr ? TextOf(found->value) : "<missing>";
}

TEST(WebSocketHandshakeTest, AcceptValueOfTheSampleHandshakeOfRfc6455) {
    char accept[WebSocketHandshake::AcceptValueSize];
    WebSocketHandshake::ComputeAcceptValue(Vorn::String("dGhlIHNhbXBsZSBub25jZQ=="), accept);
    // The buffer is exactly as long as the value and has no room for a terminating zero, so the
    // string is built with an explicit size.
    EXPECT_EQ(std::string(accept, sizeof accept), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST(WebSocketHandshakeTest, KeepsEveryHeaderFieldAsWritten) {
    // Text after the version in the request line is accepted, and a line feed alone ends a line
    // just as well as a carriage return and line feed.
    const std::string request =
        "GET / HTTP/1.1 and whatever follows\r\n"
        "Host: example.com:8006\r\n"
        "X-Tight:value\r\n"
        "X-Empty:\r\n"
        "X-Colons: a: b\r\n"
        "X-Bare-Line-Feed: plain\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
        "\r\n"
        "Ignored: after the block\r\n";
    // Whole, and split at every byte: lines and the end of the block may arrive in any piece.
    for (size_t pieceSize : {request.size(), size_t(1), size_t(7)}) {
        // Fresh for each piece size, so that the count below covers the fields of one parse only.
        WebSocketHeaders headers;
        Vorn::Status status;
        EXPECT_TRUE(ConsumeRequest(headers, status, request, pieceSize)) << "pieces of " << pieceSize;
        EXPECT_FALSE(status.failed);

        EXPECT_EQ(HeaderValue(headers, "Host"), "example.com:8006");
        // The value starts two characters after the colon, whatever the first of them is.
        EXPECT_EQ(HeaderValue(headers, "X-Tight"), "alue");
        EXPECT_EQ(HeaderValue(headers, "X-Empty"), "");
        EXPECT_EQ(HeaderValue(headers, "X-Colons"), "a: b");
        EXPECT_EQ(HeaderValue(headers, "X-Bare-Line-Feed"), "plain");
        EXPECT_EQ(HeaderValue(headers, "Sec-WebSocket-Key"), "dGhlIHNhbXBsZSBub25jZQ==");
        EXPECT_EQ(HeaderValue(headers, "Ignored"), "<missing>");
        // The six lines between the request line and the empty line; neither the request line nor
        // the text after the block adds a field.
        EXPECT_EQ(headers.Count(), 6u);
    }
}

TEST(WebSocketHandshakeTest, TheHeaderBlockEndsAtALineOfCarriageReturnsOnly) {
    for (const char* end : {"\n", "\r\n", "\r\r\n"}) {
        WebSocketHeaders headers;
        Vorn::Status status;
        EXPECT_TRUE(ConsumeRequest(headers, status, std::string("GET / HTTP/1.1\r\nA: b\r\n") + end));
    }
    WebSocketHeaders headers;
    Vorn::Status status;
    // Without the closing line the request is unfinished, not malformed: more bytes could still
    // complete it, so no failure is reported.
    EXPECT_FALSE(ConsumeRequest(headers, status, "GET / HTTP/1.1\r\nA: b\r\n"));
    EXPECT_FALSE(status.failed);
}

TEST(WebSocketHandshakeTest, RefusesAMalformedRequestWithCodeZero) {
    struct Case {
        std::string request;
        std::string message;
    };
    // The first three cases differ from a valid request line in the path, the version and the
    // letter case of the method. The quoted bad line keeps its carriage return, since lines are
    // cut at the line feed. In the last case the padding alone is as long as the limit, so the
    // limit is passed before any end of the block appears.
    const Case cases[] = {
        {"GET /index.html HTTP/1.1\r\n\r\n", "Not a valid HTTP 1.1 client request"},
        {"GET / HTTP/1.0\r\n\r\n", "Not a valid HTTP 1.1 client request"},
        {"get / HTTP/1.1\r\n\r\n", "Not a valid HTTP 1.1 client request"},
        {"GET / HTTP/1.1\r\nHost: a\r\nNo colon here\r\n\r\n",
         "Invalid line found in the http header request: No colon here\r"},
        {"GET / HTTP/1.1\r\nX: " + std::string(WebSocketHandshake::MaximumRequestSize, 'a'),
         "The http header request is longer than 16384 bytes"},
    };
    for (const Case& test : cases) {
        WebSocketHeaders headers;
        Vorn::Status status;
        EXPECT_FALSE(ConsumeRequest(headers, status, test.request));
        EXPECT_TRUE(status.failed);
        EXPECT_EQ(status.errorCode, 0);
        EXPECT_EQ(TextOf(status.message), test.message);
    }
}

// Whatever pieces it arrives in, a request whose header block ends within the limit is taken, and
// one that needs a byte more is refused.
TEST(WebSocketHandshakeTest, ARequestMayTakeTheLimitExactly) {
    constexpr size_t Limit = WebSocketHandshake::MaximumRequestSize;
    // The padding makes up the difference to the wanted size: head and end take 27 + 4 = 31 bytes,
    // so 16384 leaves 16353 for it. A size below 31 would wrap around in the unsigned subtraction.
    const auto requestOfSize = [](size_t size) {
        const std::string head = "GET / HTTP/1.1\r\nX-Padding: ";
        const std::string end = "\r\n\r\n";
        return head + std::string(size - head.size() - end.size(), 'a') + end;
    };
    // With pieces of 4096 the limit falls on a piece border, 4 * 4096 = 16384; with 3000 it falls
    // inside the sixth piece, after 15000 bytes. The largest piece size hands over even the
    // longest request in a single call.
    for (size_t pieceSize : {size_t(4096), size_t(1), size_t(3000), Limit + 4096}) {
        for (size_t size : {Limit - 1, Limit, Limit + 1, Limit + 4096}) {
            WebSocketHeaders headers;
            Vorn::Status status;
            const bool taken = ConsumeRequest(headers, status, requestOfSize(size), pieceSize);
            EXPECT_EQ(taken, size <= Limit) << size << " bytes in pieces of " << pieceSize;
            EXPECT_EQ(TextOf(status.message), size <= Limit ? "" : "The http header request is longer than 16384 bytes")
                << size << " bytes in pieces of " << pieceSize;
        }
    }
}

TEST(WebSocketHandshakeTest, AnOriginIsThisMachineOnlyWhenItsHostIsALoopbackName) {
    // The host has to match as a whole, so a loopback name that merely begins a longer host does
    // not count. An address needs four numbers up to 255, the first of them 127. Letter case and
    // the kind of scheme make no difference, but an empty scheme, a path or a port with a letter
    // in it is refused.
    const struct {
        const char* origin;
        bool loopback;
    } cases[] = {
        {"http://localhost", true},
        {"https://LocalHost:8006", true},
        {"http://127.0.0.1:3000", true},
        {"http://127.255.0.9", true},
        {"http://[::1]:8080", true},
        {"file://localhost", true},
        {"null", false},
        {"http://example.com", false},
        {"http://localhost.example.com", false},
        {"http://127.0.0.1.example.com", false},
        {"http://128.0.0.1", false},
        {"http://127.0.0.256", false},
        {"http://127.0.1", false},
        {"http://localhost:80x", false},
        {"http://localhost/page", false},
        {"http://[::1", false},
        {"://localhost", false},
        {"", false},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(WebSocketHandshake::IsLoopbackOrigin(Vorn::StringRange(test.origin)), test.loopback) << test.origin;
    }
}

}  // namespace
}  // namespace Mivra
