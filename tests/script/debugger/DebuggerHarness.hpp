#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "WebSocketTestClient.hpp"
#include "script/compiler/CompilationErrors.hpp"
#include "script/debugger/Debugger.hpp"
#include "script/types/LibraryRef.hpp"
#include "script/vm/ExecutableState.hpp"
#include "support/EventHandler.hpp"

namespace Mivra {

class ConsoleEvent;
class DebuggerEvent;
class WebSocketEvent;

// A script host as the game is one: it compiles one source, "Session.mv", links it into a state, hosts a
// debugger on a free loopback port and lets it watch the state. Script functions run on the
// test's thread, where the debugger pauses them; a client talks to the debugger from another.
//
// The script waits for the client with Console.ReadString(), which answers "go" once the client
// side calls Release (or, so that no test hangs, after a time limit). Once the client side has
// said with ClientEnded that it is done, nobody can end a pause any more: a pause that lasts
// past ClientEndedTimeLimit from then fails the test and ends as though the client had left.
// Both limits only catch a hang: a client side does a bounded amount of work, which a slow,
// shared machine under a sanitizer does in a small part of that time.
class DebuggerHost : public EventHandler {
public:
    static constexpr auto ReleaseTimeLimit = std::chrono::seconds(120);
    static constexpr auto ClientEndedTimeLimit = std::chrono::seconds(60);

    // Hosts the debugger on the port, 0 for a free one.
    explicit DebuggerHost(const std::string& source, int32_t port = 0);
    ~DebuggerHost() override;

    // Runs the static Program.<name>() to its end; false when it raised an exception.
    bool Run(const char* name);
    void Release() { released = true; }
    void ClientStarts() { clientEndedAt = std::chrono::steady_clock::time_point{}; }
    void ClientEnded() { clientEndedAt = std::chrono::steady_clock::now(); }
    // Waits, on the client side, until the script has asked for its go since the debugger took
    // the client in: the watched state has then run an instruction, without which a query goes
    // unanswered; a script that waits for its go has also made the variables before its wait.
    // False when the script did not ask within the time limit, which only a hang reaches.
    bool AwaitScriptWaiting() const;
    int32_t Port() const { return debugger->GetListeningPort(); }
    // The hash of the one code entry.
    uint32_t CodeHash() const;

    std::string firstError;
    // What the scripts wrote, in order.
    std::string output;
    LibraryRef library;
    std::unique_ptr<ExecutableState> state;
    // Destroyed before the state it watches, by a test or with the host.
    std::unique_ptr<Debugger> debugger = std::make_unique<Debugger>();

private:
    void OnConsoleRead(ConsoleEvent* event);
    void OnConsoleWrite(ConsoleEvent* event);
    void OnPauseUpdate(DebuggerEvent* event);
    void OnAccepted(WebSocketEvent* event);

    CompilationErrors errors;
    std::atomic<bool> released{false};
    std::chrono::steady_clock::time_point waitStart{};
    // How often the script has asked for its go, and how often it had when the debugger last
    // took a client in.
    std::atomic<uint64_t> reads{0};
    std::atomic<uint64_t> readsAtAccept{0};
    std::atomic<bool> accepted{false};
    // Unset while the client side may still act.
    std::atomic<std::chrono::steady_clock::time_point> clientEndedAt{};
};

// A debugger client over a raw WebSocket connection.
class DebuggerClient : public WebSocketTestClient {
public:
    explicit DebuggerClient(int32_t port) : WebSocketTestClient(static_cast<uint16_t>(port)) {}

    // Connects through the handshake; false when the server did not switch protocols.
    bool Open() { return Handshake().rfind("HTTP/1.1 101", 0) == 0; }
    void SendMessage(const std::string& json) { SendFrame(1, json); }
    // The next text message, or "" when none comes in time.
    std::string NextMessage();
    // Skips messages until one of the type; its text, or "" when none comes in time.
    std::string Await(const std::string& messageType);
};

// The "MessageType" of a message's text.
std::string TypeOf(const std::string& message);
// The value of the first member of the name, as written (quotes included for a string).
std::string MemberOf(const std::string& message, const std::string& name);
// A message as the client writes it: {"MessageType": type} plus the members given.
std::string Message(const std::string& type, const std::string& members = "");

// Runs the client side on its own thread while this thread runs the script function, and
// answers whether the function ended without an exception. The client's reads time out and the
// script stops waiting after its time limits, so this always ends.
template <typename ClientSide>
bool RunWithClient(DebuggerHost& host, const char* function, ClientSide clientSide) {
    host.ClientStarts();
    std::thread client([&] {
        clientSide();
        host.Release();
        host.ClientEnded();
    });
    bool ran = host.Run(function);
    client.join();
    return ran;
}

}  // namespace Mivra
