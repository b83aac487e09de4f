#pragma once

#include <cstdint>

#include "support/Array.hpp"
#include "support/HashMap.hpp"
#include "support/Socket.hpp"
#include "support/String.hpp"
#include "support/StringRange.hpp"

namespace Mivra {

// The header fields of a client's upgrade request, by their exact names.
using WebSocketHeaders = Vorn::HashMap<Vorn::String, Vorn::String>;

// The server's half of the upgrade handshake: reads a client's HTTP request line by line as it
// arrives, keeps its header fields, and answers with the accept value of the client's key. A
// request the server cannot take is refused with a failed status of code 0.
class WebSocketHandshake {
public:
    static constexpr uint32_t ReadSize = 4096;
    // A request whose header block has not ended within this many bytes is refused.
    static constexpr uint32_t MaximumRequestSize = 16384;
    // Base64 of a 20-byte digest: 28 characters, the last one "=". Not NUL-terminated.
    static constexpr uint32_t AcceptValueSize = 28;

    explicit WebSocketHandshake(WebSocketHeaders& headers) : headers(headers) {}

    // Reads what the client has sent of its request, once: call it when the socket has something
    // to receive. Once the request is complete, checks it and sends the reply. Answers true when
    // the handshake has ended, with the status failed when it did not succeed: a failed read or
    // send fails it with the socket's error. A request whose "Origin" names another host than
    // this machine, or that names more than one origin, is refused; a client that sends no
    // "Origin" (no web page) is not asked for one.
    bool Continue(Vorn::Status& status, Vorn::Socket& socket);

    // Takes the next received bytes of the request and handles the lines they complete.
    // Answers true once the header block has ended; bytes after it are dropped. A malformed
    // request fails the status.
    bool Consume(Vorn::Status& status, const char* bytes, uint32_t count);

    // The accept value of a key: Base64 of the SHA-1 digest of the key followed by the
    // protocol's fixed GUID.
    static void ComputeAcceptValue(const Vorn::String& key, char (&accept)[AcceptValueSize]);

    // True for an origin ("scheme://host" or "scheme://host:port") whose host is this machine:
    // "localhost", an address of 127.0.0.0/8, or "[::1]".
    static bool IsLoopbackOrigin(Vorn::StringRange origin);

    // Fails the status with the message and code 0, the code of a refused handshake.
    static void Refuse(Vorn::Status& status, const Vorn::String& message);

private:
    // Handles one line without its line feed; answers true when it ends the header block.
    bool HandleLine(Vorn::Status& status, const char* begin, const char* end);
    // Checks the complete request and sends the reply.
    void Answer(Vorn::Status& status, Vorn::Socket& socket);

    WebSocketHeaders& headers;
    // Received bytes of a line not yet complete.
    Vorn::Array<char> partialLine;
    uint32_t receivedSize = 0;
    bool requestLineRead = false;
    // The value of every header line whose name is "Origin" in any letter case, whatever blanks
    // precede its colon, without the blanks around it. The header map keeps one value per exact
    // name, which would let a second "Origin" hide the first, or "origin" go unchecked.
    Vorn::Array<Vorn::String> origins;
};

}  // namespace Mivra
