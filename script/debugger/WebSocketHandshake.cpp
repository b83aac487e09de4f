/*
 * Takes a client's upgrade request in whatever pieces the socket delivers and, once a blank line
 * ends the header block, checks key and origin and sends the reply. Continue does one receive and
 * passes the bytes to Consume, which hands each finished line to HandleLine; that fills the header
 * map and the list of origins, which Answer then judges. Progress between calls lives in members
 * that are not reset, so an object serves one request.
 */
#include "script/debugger/WebSocketHandshake.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "script/debugger/Base64.hpp"
#include "script/debugger/Sha1.hpp"
#include "support/StringUtilities.hpp"

namespace Mivra {

namespace {

constexpr char RequestLine[] = "GET / HTTP/1.1";
constexpr char KeyHeaderName[] = "Sec-WebSocket-Key";
// In lower case: header names are compared without letter case.
constexpr std::string_view OriginHeaderName = "origin";
constexpr std::string_view LoopbackName = "localhost";
constexpr std::string_view LoopbackIPv6 = "[::1]";
constexpr int LoopbackFirstOctet = 127;
// The GUID that RFC 6455 appends to every key before hashing it.
constexpr char KeyGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
constexpr char ReplyHead[] =
    "HTTP/1.1 101 Switching Protocols\r\n"
    "Upgrade: websocket\r\n"
    "Connection: Upgrade\r\n"
    "Sec-WebSocket-Accept: ";
constexpr char ReplyEnd[] = "\r\n\r\n";
// A header's value starts this far after its colon, past the blank that should follow it.
constexpr ptrdiff_t ValueOffset = 2;

bool SameByte(char expected, char actual) {
    return expected == actual;
}

bool IsDigits(std::string_view text, size_t maximumLength) {
    return !text.empty() && text.size() <= maximumLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Only the first text is folded, and only A to Z, so the second must already be in lower case. The
// sizes are compared first because std::equal reads the second text without a bound.
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerCase) {
    return text.size() == lowerCase.size() &&
           std::equal(text.begin(), text.end(), lowerCase.begin(), [](char c, char lower) {
               return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == lower;
           });
}

// The text without the blanks and tabs at its ends.
std::string_view TrimBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Four decimal octets separated by dots, the first 127.
bool IsLoopbackAddress(std::string_view host) {
    for (int octet = 0; octet < 4; ++octet) {
        // The last octet takes all that is left, so "127.0.0.1.5" fails: its fourth piece is
        // "1.5", which is not all digits.
        const size_t dot = octet < 3 ? host.find('.') : host.size();
        if (dot == std::string_view::npos) {
            return false;
        }
        const std::string_view digits = host.substr(0, dot);
        if (!IsDigits(digits, 3)) {
            return false;
        }
        // One to three digits get here, so std::stoi can neither overflow nor throw for lack of a
        // number.
        const int value = std::stoi(std::string(digits));
        if (value > 255 || (octet == 0 && value != LoopbackFirstOctet)) {
            return false;
        }
        host.remove_prefix(octet < 3 ? dot + 1 : dot);
    }
    return true;
}

}  // namespace

bool WebSocketHandshake::Continue(Vorn::Status& status, Vorn::Socket& socket) {
    char received[ReadSize];
    uint32_t count = socket.Receive(status, received, ReadSize);
    if (status.failed) {
        return true;
    }
    if (count == 0) {
        Refuse(status, Vorn::String("The client closed the connection before its request was complete"));
        return true;
    }
    // False means either a refusal, which ends the handshake, or an unfinished request, which
    // waits for the next call; the status tells them apart.
    if (!Consume(status, received, count)) {
        return status.failed;
    }
    Answer(status, socket);
    return true;
}

void WebSocketHandshake::Answer(Vorn::Status& status, Vorn::Socket& socket) {
    const WebSocketHeaders::PairType* key = headers.FindPair(Vorn::String(KeyHeaderName));
    if (key == nullptr) {
        Refuse(status, Vorn::String("We did not receive the 'Sec-WebSocket-Key' parameter, and therefore the "
                                    "connection was not a valid web socket connection"));
        return;
    }

    // A web page in a browser on this machine could reach the server too; the browser names the
    // page's origin, which must then be this machine.
    if (origins.Size() > 1) {
        Refuse(status, Vorn::String("The client named more than one origin"));
        return;
    }
    if (origins.Size() == 1 && !IsLoopbackOrigin(origins[0]->All())) {
        Refuse(status, Vorn::String::Concatenate(Vorn::StringRange("The client's origin is not this machine: "),
                                                 origins[0]->All()));
        return;
    }

    // Each literal's size counts its closing NUL, which must not reach the client, hence the "-
    // 1"; the accept value has none. The array is exactly as long as the reply and is sent whole.
    char reply[sizeof ReplyHead - 1 + AcceptValueSize + sizeof ReplyEnd - 1];
    char accept[AcceptValueSize];
    ComputeAcceptValue(key->value, accept);
    std::memcpy(reply, ReplyHead, sizeof ReplyHead - 1);
    std::memcpy(reply + sizeof ReplyHead - 1, accept, AcceptValueSize);
    std::memcpy(reply + sizeof ReplyHead - 1 + AcceptValueSize, ReplyEnd, sizeof ReplyEnd - 1);
    socket.Send(status, reply, sizeof reply);
}

// Bytes beyond the limit are never looked at: a request must have ended within it.
bool WebSocketHandshake::Consume(Vorn::Status& status, const char* bytes, uint32_t count) {
    // receivedSize never exceeds the limit, so the subtraction cannot wrap. With 16000 bytes
    // already taken and 4096 arriving, 384 are looked at.
    const uint32_t taken = std::min(count, MaximumRequestSize - receivedSize);
    receivedSize += taken;
    const char* end = bytes + taken;
    const char* lineStart = bytes;
    for (const char* lineFeed = std::find(bytes, end, '\n'); lineFeed != end;
         lineFeed = std::find(lineStart, end, '\n')) {
        bool blockEnded;
        // A line that lies whole in these bytes is handled in place; one begun in an earlier call
        // is first joined in partialLine, which is then cleared so that the next line starts
        // empty.
        if (partialLine.Size() == 0) {
            blockEnded = HandleLine(status, lineStart, lineFeed);
        } else {
            partialLine.InsertRange(partialLine.end(), lineStart, lineFeed);
            blockEnded = HandleLine(status, partialLine.begin(), partialLine.end());
            partialLine.Clear();
        }
        if (status.failed) {
            return false;
        }
        if (blockEnded) {
            return true;
        }
        lineStart = lineFeed + 1;
    }

    partialLine.InsertRange(partialLine.end(), lineStart, end);
    // Reached only when the block has not ended, so a request whose blank line ends on the last
    // permitted byte still passes.
    if (receivedSize == MaximumRequestSize) {
        Refuse(status, Vorn::String::Format("The http header request is longer than %u bytes", MaximumRequestSize));
    }
    return false;
}

bool WebSocketHandshake::HandleLine(Vorn::Status& status, const char* begin, const char* end) {
    if (!requestLineRead) {
        if (!Vorn::StartsWith(begin, end, RequestLine, RequestLine + sizeof RequestLine - 1, SameByte)) {
            Refuse(status, Vorn::String("Not a valid HTTP 1.1 client request"));
            return false;
        }
        requestLineRead = true;
        return false;
    }

    // std::all_of holds for an empty range too, so a blank line ended by a bare line feed closes
    // the block just as one ended by CR LF does.
    if (std::all_of(begin, end, [](char byte) { return byte == '\r'; })) {
        return true;
    }

    const char* colon = std::find(begin, end, ':');
    if (colon == end) {
        Refuse(status, Vorn::String::Concatenate(Vorn::StringRange("Invalid line found in the http header request: "),
                                                 Vorn::StringRange(begin, end)));
        return false;
    }
    const char* valueEnd = end[-1] == '\r' ? end - 1 : end;
    // For "Name:" with nothing after it, colon + 2 would lie past valueEnd and the negative length
    // would wrap when cast; the value is made empty instead.
    const char* valueBegin = valueEnd - colon >= ValueOffset ? colon + ValueOffset : valueEnd;
    headers.Insert(Vorn::String(begin, static_cast<uint32_t>(colon - begin)),
                   Vorn::String(valueBegin, static_cast<uint32_t>(valueEnd - valueBegin)));
    if (EqualsIgnoringCase(TrimBlanks(std::string_view(begin, colon - begin)), OriginHeaderName)) {
        const std::string_view origin = TrimBlanks(std::string_view(colon + 1, valueEnd - colon - 1));
        origins.PushBack(Vorn::String(origin.data(), static_cast<uint32_t>(origin.size())));
    }
    return false;
}

bool WebSocketHandshake::IsLoopbackOrigin(Vorn::StringRange origin) {
    std::string_view text(origin.begin, origin.Size());
    const size_t schemeEnd = text.find("://");
    // An origin without a scheme is refused, which includes "null", the value browsers send for a
    // page with an opaque origin.
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) {
        return false;
    }
    std::string_view host = text.substr(schemeEnd + 3);
    // The colons inside a bracketed address must not be taken for the port's. For "[::1]:8080" the
    // bracket is at 4, so hostEnd is 5 and the port ":8080". Without a closing bracket, npos + 1
    // wraps to 0, the host stays uncut and matches nothing below.
    const size_t hostEnd = host.starts_with('[') ? host.find(']') + 1 : host.find(':');
    std::string_view port;
    if (hostEnd != 0 && hostEnd < host.size()) {
        port = host.substr(hostEnd);
        host = host.substr(0, hostEnd);
        if (!port.starts_with(':') || !IsDigits(port.substr(1), 5)) {
            return false;
        }
    }
    return EqualsIgnoringCase(host, LoopbackName) || host == LoopbackIPv6 || IsLoopbackAddress(host);
}

void WebSocketHandshake::ComputeAcceptValue(const Vorn::String& key, char (&accept)[AcceptValueSize]) {
    Sha1 sha1;
    sha1.Update(reinterpret_cast<const uint8_t*>(key.Data()), key.Size());
    sha1.Update(reinterpret_cast<const uint8_t*>(KeyGuid), sizeof KeyGuid - 1);
    uint8_t digest[Sha1::DigestSize];
    sha1.Final(digest);

    Base64 base64;
    // The 20 digest bytes make six groups of three, which give 24 characters, and a rest of two,
    // which gives three and one "=": the 28 that accept holds. EncodeEnd writes on from where
    // EncodeBlock stopped.
    uint32_t written = base64.EncodeBlock(digest, sizeof digest, accept);
    base64.EncodeEnd(accept + written);
}

void WebSocketHandshake::Refuse(Vorn::Status& status, const Vorn::String& message) {
    status.failed = true;
    status.message = message;
    status.errorCode = 0;
}

}  // namespace Mivra
