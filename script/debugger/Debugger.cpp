/*
 * Turns a client's JSON messages into changes of the step mode, the breakpoints and the recorded
 * step start, and sends back JSON about code, output and refused messages. The message handlers
 * run on the script thread, inside the pump made by the instruction hook and the pause loop, so
 * they change this state without a lock. A command handler only records what is wanted; the next
 * hooked instruction or the next pass of the pause loop acts on it. Both sides refer to a code
 * entry by its hash.
 */
#include "script/debugger/Debugger.hpp"

#include <cstdint>

#include "platform/os/DebugOutput.hpp"
#include "script/compiler/CodeEntry.hpp"
#include "script/compiler/CodeLocation.hpp"
#include "script/compiler/CompilationErrors.hpp"
#include "script/debugger/DebuggerMessages.hpp"
#include "script/debugger/WebSocketEvent.hpp"
#include "script/debugger/json/JsonReader.hpp"
#include "script/library/console/Console.hpp"
#include "script/library/console/ConsoleEvent.hpp"
#include "script/types/GlobalNames.hpp"
#include "script/types/Library.hpp"
#include "script/types/Module.hpp"
#include "script/vm/ExceptionEvent.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/OpcodeEvent.hpp"
#include "script/vm/StackTrace.hpp"

// The debugger object and its protocol: the client's messages and the answers, the explorer of
// code entries, console forwarding, and what a connection's beginning and end change.

namespace Mivra {

namespace {

using Vorn::String;
using namespace DebuggerMessages;

const String& ReceivedJsonOrigin() {
    static const String origin("Received Json");
    return origin;
}

}  // namespace

Debugger::Debugger()
    : server(1) {
    ConnectMemberFunction(&ConsoleEventHandler(), String("ConsoleWrite"), &Debugger::OnConsoleWrite, this);
    ConnectMemberFunction(&server, WebSocketEventName::AcceptedConnection(), &Debugger::OnConnectionAccepted, this);
    ConnectMemberFunction(&server, WebSocketEventName::Disconnected(), &Debugger::OnDisconnected, this);
    ConnectMemberFunction(&server, WebSocketEventName::Error(), &Debugger::OnSocketError, this);
    ConnectMemberFunction(&server, WebSocketEventName::ReceivedData(), &Debugger::OnReceivedData, this);
    // Unlike the handlers connected above, this callback runs on the accept thread, so it may
    // touch only what hookLock guards.
    server.Listener().SetQueuedCallback(&Debugger::OnClientWaiting, this);

    static const struct {
        const char* messageType;
        MessageHandler handler;
    } handlers[] = {
        {"ChangeBreakpoint", &Debugger::OnChangeBreakpoint}, {"Resume", &Debugger::OnResume},
        {"Pause", &Debugger::OnPause},
        {"StepOver", &Debugger::OnStepOver},
        {"StepIn", &Debugger::OnStepIn},
        {"StepOut", &Debugger::OnStepOut},
        {"QueryExpression", &Debugger::OnQueryExpression},
        {"ViewExplorerItem", &Debugger::OnViewExplorerItem},
    };
    // The keys are the exact "MessageType" texts that OnReceivedData looks up.
    for (const auto& row : handlers) messageHandlers.Insert(String(row.messageType), row.handler);
}

// Once no client can arrive any more, the watched states go back to running unwatched. The
// server's connections close with the server, the last member; the hooks connected on the
// states go with the event handler part.
Debugger::~Debugger() {
    server.Listener().Close();
    // The accept thread's callback takes this lock too and switches the hook on, so the listener
    // has to be closed before the hook goes off for good.
    hookLock.Enter();
    SetHook(false);
    hookLock.Leave();
    for (ExecutableState* state : watchedStates) state->TimeoutsLifted = false;
}

void Debugger::Host(int32_t port) {
    ThreadedWebSocketListener& listener = server.Listener();
    if (listener.ListeningSocket().IsOpen()) return;
    WebSocketEvent event;
    listener.ListeningSocket().Listen(event.Status, port);
    if (event.Status.failed) {
        Platform::OutputDebugString(String::Format("The script debugger cannot listen on %s port %d: %s\n",
                                                   Vorn::Socket::DefaultListenHost, port, event.Status.message.Data())
                                        .Data());
        EventSend(&listener, WebSocketEventName::Error(), &event);
    }
    listener.StartAcceptThread();
}

void Debugger::AddState(ExecutableState* state) {
    if (watchedStates.FindIndex(state) >= 0) return;
    // Adding the state and reading hookOn happen under one lock. Otherwise a client arriving
    // between the two could switch the hook on for the other states and leave this one unhooked.
    hookLock.Enter();
    watchedStates.PushBack(state);
    if (hookOn) state->SetDebugEvents(true);
    hookLock.Leave();
    state->TimeoutsLifted = true;
    ConnectMemberFunction(state, GlobalNames::OpcodePreStep(), &Debugger::OnOpcodePreStep, this);
    ConnectMemberFunction(state, GlobalNames::EnterFunction(), &Debugger::OnEnterOrExitFunction, this);
    ConnectMemberFunction(state, GlobalNames::ExitFunction(), &Debugger::OnEnterOrExitFunction, this);
    ConnectMemberFunction(state, String("UnhandledException"), &Debugger::OnException, this);
    SendUpdateExplorer();
}

int32_t Debugger::GetListeningPort() const { return server.Listener().ListeningSocket().LocalPort(); }

// A message that cannot be read is answered with an "Output" that says why. Every message,
// read or not, takes its time of the share.
void Debugger::OnReceivedData(WebSocketEvent* event) {
    CompilationErrors errors;
    String failure;
    std::unique_ptr<JsonValue> root = JsonReader::Read(&errors, event->Data, ReceivedJsonOrigin(), nullptr, &failure);
    if (root == nullptr) {
        SendOutput(String::Format("The debugger could not read a message: %s\n", failure.Data()));
    } else {
        // The message only points into the parsed tree, which root keeps alive until the handler
        // returns. A missing "MessageType" reads as an empty text, and a type without a handler is
        // dropped without an answer.
        DebuggerMessage message{root.get(), root->GetStringMember(String("MessageType"), String())};
        if (const auto* handler = messageHandlers.FindPair(message.MessageType)) (this->*handler->value)(message);
    }
    messageShare.Handled();
}

// A client that comes during a pause learns of it as one there before it began did.
void Debugger::OnConnectionAccepted(WebSocketEvent*) {
    // Set before SendPause, which reports a holding exception through OnConsoleWrite, and that
    // drops everything while this is false.
    clientConnected = true;
    SendUpdateExplorer();
    if (pauseState != nullptr) SendPause();
}

// The client's session ends: its breakpoints and steps go, and a pause ends.
void Debugger::OnDisconnected(WebSocketEvent*) {
    clientConnected = false;
    // Ends the loop in Break if a pause is under way, and lets the RefreshHook that follows in the
    // same pump switch the hook off.
    mode = DebuggerStepMode::Running;
    breakpoints.Deallocate();
    // Back to the default place, so that the next session compares its first instruction with
    // nothing left over from this one.
    lastPlace = LinePlace();
    stepStartPlace = LinePlace();
    lastDepth = 0;
    lastState = nullptr;
    stepState = nullptr;
    stepCallers.Clear();
}

void Debugger::OnSocketError(WebSocketEvent*) {}

void Debugger::OnChangeBreakpoint(const DebuggerMessage& message) {
    const JsonValue* codeData = message.Root->FindMember(String("CodeData"));
    if (codeData == nullptr) return;
    uint32_t hash = 0;
    uint32_t line = 0;
    if (!ReadNumber(message, *codeData, "CodeHash", hash) || !ReadNumber(message, *message.Root, "Line", line)) return;
    if (FindCodeEntryByHash(hash) == nullptr) return;
    Vorn::HashSet<uint32_t>& lines = breakpoints[hash];
    if (message.Root->GetStringMember(String("Action"), String()) == String("Add")) {
        lines.InsertNoOverwrite(line, {});
    } else if (auto* found = lines.FindPair(line)) {
        lines.Erase(found);
    }
}

void Debugger::OnResume(const DebuggerMessage&) { mode = DebuggerStepMode::Running; }

// Nothing stops here: the next instruction that has a location finds the mode and enters Break.
void Debugger::OnPause(const DebuggerMessage&) { mode = DebuggerStepMode::Paused; }

// Keeps the depth as the limit for stopping. Stepping from depth 3, a call running at depth 4
// passes without a stop, while another line at depth 3, or at 2 after a return, stops.
void Debugger::OnStepOver(const DebuggerMessage&) {
    mode = DebuggerStepMode::StepOver;
    stepStartPlace = lastPlace;
    stepDepth = lastDepth;
    stepState = lastState;
}

// Needs no state or depth, since this step stops at the first change of line or state, however
// deep.
void Debugger::OnStepIn(const DebuggerMessage&) {
    mode = DebuggerStepMode::StepIn;
    stepStartPlace = lastPlace;
}

void Debugger::OnStepOut(const DebuggerMessage&) {
    mode = DebuggerStepMode::StepOut;
    stepStartPlace = lastPlace;
    stepState = lastState;
    // Has to happen now, while the callers are still on the chain of lastState; the step later
    // stops only in one of these calls.
    RecordStepCallers();
}

void Debugger::OnViewExplorerItem(const DebuggerMessage& message) {
    const JsonValue* codeData = message.Root->FindMember(String("CodeData"));
    if (codeData == nullptr) return;
    uint32_t hash = 0;
    if (!ReadNumber(message, *codeData, "CodeHash", hash)) return;
    const CodeEntry* entry = FindCodeEntryByHash(hash);
    if (entry == nullptr) return;
    JsonBuilder reply = Begin("ShowCodeEntry");
    reply.Key("Origin");
    reply.StringValue(entry->Origin);
    reply.Key("Code");
    reply.StringValue(entry->Code);
    WriteCodeData(reply, GetCodeHash(entry->Origin, entry->Code));
    SendMessage(reply);
}

// One root per distinct code entry of the watched states, in their order.
void Debugger::SendUpdateExplorer() {
    JsonBuilder message = Begin("UpdateExplorer");
    message.Key("Roots");
    message.BeginArray();
    Vorn::HashSet<uint32_t> written;
    for (ExecutableState* state : watchedStates) {
        for (const LibraryRef& library : state->Libraries) {
            if (library.IsEmpty()) continue;
            for (const CodeEntry& entry : library->Entries) {
                uint32_t hash = GetCodeHash(entry.Origin, entry.Code);
                // The insert fails for a hash already written, so states with entries A, B and B,
                // C give three roots: A, B, C.
                if (!written.InsertNoOverwrite(hash, {})) continue;
                message.BeginObject();
                WriteNumber(message, "Id", hash);
                message.Key("Name");
                message.StringValue(entry.Origin);
                WriteCodeData(message, hash);
                message.End();
            }
        }
    }
    message.End();
    SendMessage(message);
}

// The location is the newest script frame's of the writing state, when there is one.
void Debugger::OnConsoleWrite(ConsoleEvent* event) {
    if (!clientConnected) return;
    CodeLocation location;
    if (event->State != nullptr) {
        StackTrace trace;
        event->State->GetStackTrace(trace);
        location = trace.GetMostRecentNonNativeLocation();
    }
    JsonBuilder message = Begin("Output");
    message.Key("Text");
    message.StringValue(event->Text);
    // Without script code to point at, the message carries its text alone.
    if (location.Code.Size() != 0) {
        message.Key("Origin");
        message.StringValue(location.Origin);
        WriteNumber(message, "Line", static_cast<uint32_t>(location.StartLine));
        WriteCodeData(message, CodeHashOf(location));
    }
    SendMessage(message);
}

// A missing number passes as 0, whereas 4294967296, one above the largest 32-bit value, is refused
// and the caller gives up the message.
bool Debugger::ReadNumber(const DebuggerMessage& message, const JsonValue& object, const char* name, uint32_t& number) {
    if (object.ReadIntegerMember(String(name), number)) return true;
    SendOutput(String::Format("The debugger refused a \"%s\" message: its \"%s\" is larger than %u.\n",
                              message.MessageType.Data(), name, UINT32_MAX));
    return false;
}

void Debugger::SendOutput(const String& text) {
    ConsoleEvent output;
    output.Text = text;
    OnConsoleWrite(&output);
}

void Debugger::SendMessage(JsonBuilder& message) {
    // Closes the object that Begin opened, so callers must have closed every array and object of
    // their own.
    message.End();
    server.SendPacketToAll(message.ToString(), WebSocketPacketType::Text);
}

const CodeEntry* Debugger::FindCodeEntryByHash(uint32_t hash) const {
    for (const ExecutableState* state : watchedStates)
        if (const CodeEntry* entry = state->CodeMap.FindValue(hash, nullptr)) return entry;
    return nullptr;
}

}  // namespace Mivra
