/*
 * Hosts a compiled script with a debugger attached and gives tests a small client that picks
 * debugger messages apart as text. The host works through events: console reads hold the script
 * until the client side releases it, console writes collect in one string, and pause updates watch
 * for a client that has finished. The flags and counters shared between the client's thread and
 * the script's are atomics. On the client side, waiting for a message type rests on a plain text
 * search, not on a JSON parser.
 */
#include "DebuggerHarness.hpp"

#include <thread>

#include "script/compiler/ErrorEvent.hpp"
#include "script/compiler/Project.hpp"
#include "script/debugger/DebuggerEvent.hpp"
#include "script/debugger/WebSocketEvent.hpp"
#include "script/library/console/Console.hpp"
#include "script/library/console/ConsoleEvent.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/Library.hpp"
#include "script/types/Module.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"

namespace Mivra {

using Vorn::String;

DebuggerHost::DebuggerHost(const std::string& source, int32_t port) {
    Project project(&errors);
    project.AddCodeFromString(String(source.c_str()), String("Session.mv"), nullptr);
    library = project.Compile(String("Test"), Module(), false);
    EXPECT_FALSE(library.IsEmpty());
    // EXPECT does not leave the constructor, so this return does; the state then stays null and
    // nothing is hosted.
    if (library.IsEmpty()) return;
    Module linked;
    linked.PushBack(library);
    state.reset(linked.Link());
    ConnectMemberFunction(&ConsoleEventHandler(), String("ConsoleRead"), &DebuggerHost::OnConsoleRead, this);
    ConnectMemberFunction(&ConsoleEventHandler(), String("ConsoleWrite"), &DebuggerHost::OnConsoleWrite, this);
    ConnectMemberFunction(debugger.get(), DebuggerEventName::PauseUpdate(), &DebuggerHost::OnPauseUpdate, this);
    ConnectMemberFunction(&debugger->Server(), WebSocketEventName::AcceptedConnection(), &DebuggerHost::OnAccepted, this);
    // The handlers are connected before this, so no accepted client goes unnoticed.
    debugger->Host(port);
    debugger->AddState(state.get());
}

// Ends the debugger while the members its events touch still exist; those declared after it would
// otherwise be destroyed first.
DebuggerHost::~DebuggerHost() { debugger.reset(); }

bool DebuggerHost::Run(const char* name) {
    // Drops a release left from an earlier run, which would answer this run's first read at once.
    released = false;
    BoundType* program = library->TypesByName.FindValue(String("Program"), nullptr);
    ExceptionReport report;
    {
        Call call(*(*program->GetOverloadedStaticFunctions(String(name)))[0], state.get());
        call.Invoke(report);
    }
    return !report.HasPendingException();
}

uint32_t DebuggerHost::CodeHash() const {
    const CodeEntry& entry = *library->Entries[0];
    return GetCodeHash(entry.Origin, entry.Code);
}

bool DebuggerHost::AwaitScriptWaiting() const {
    const auto deadline = std::chrono::steady_clock::now() + ReleaseTimeLimit;
    // With 3 reads at the accept, the wait ends at the fourth.
    while (!(accepted && reads > readsAtAccept)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void DebuggerHost::OnAccepted(WebSocketEvent*) {
    // Stored before the flag: a waiter that sees the flag must not compare with an older count.
    readsAtAccept = reads.load();
    accepted = true;
}

void DebuggerHost::OnConsoleRead(ConsoleEvent* event) {
    ++reads;
    auto now = std::chrono::steady_clock::now();
    // One time limit spans all reads up to the answer, since a zero start means that no wait is
    // under way.
    if (waitStart == std::chrono::steady_clock::time_point{}) waitStart = now;
    bool timedOut = now - waitStart > ReleaseTimeLimit;
    EXPECT_FALSE(timedOut) << "the client side did not release the script";
    if (released || timedOut) {
        event->Text = String("go");
        // One release answers one read, so a later wait needs its own.
        released = false;
        waitStart = {};
        return;
    }
    // A spinning script need not run flat out.
    std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void DebuggerHost::OnPauseUpdate(DebuggerEvent*) {
    // Read once, as the client's thread may change it between the two checks.
    const std::chrono::steady_clock::time_point ended = clientEndedAt;
    if (ended == std::chrono::steady_clock::time_point{} || std::chrono::steady_clock::now() - ended < ClientEndedTimeLimit) {
        return;
    }
    ADD_FAILURE() << "the script waited at a debugger pause that no client could end: the client side had ended";
    WebSocketEvent gone;
    EventSend(&debugger->Server(), WebSocketEventName::Disconnected(), &gone);
}

void DebuggerHost::OnConsoleWrite(ConsoleEvent* event) { output.append(event->Text.Data(), event->Text.Size()); }

std::string DebuggerClient::NextMessage() {
    for (;;) {
        std::optional<Frame> frame = ReceiveFrame();
        if (!frame) return "";
        if (frame->opcode == 1) return frame->payload;
    }
}

std::string DebuggerClient::Await(const std::string& messageType) {
    for (;;) {
        std::string message = NextMessage();
        // Skipped messages are gone and cannot be awaited later.
        if (message.empty() || TypeOf(message) == messageType) return message;
    }
}

std::string MemberOf(const std::string& message, const std::string& name) {
    std::string key = "\"" + name + "\": ";
    size_t start = message.find(key);
    if (start == std::string::npos) return "";
    start += key.size();
    // The value ends at the first comma or newline, even inside a string: "Text": "a, b" gives "a
    // without its closing quote.
    size_t end = message.find_first_of(",\n", start);
    return message.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string TypeOf(const std::string& message) {
    std::string type = MemberOf(message, "MessageType");
    return type.size() >= 2 ? type.substr(1, type.size() - 2) : "";
}

std::string Message(const std::string& type, const std::string& members) {
    // Members go in unescaped, so tests can also write malformed messages.
    return "{\"MessageType\": \"" + type + "\"" + (members.empty() ? "" : ", " + members) + "}";
}

}  // namespace Mivra
