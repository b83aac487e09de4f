#pragma once

#include <atomic>
#include <cstdint>

#include "script/compiler/CodeLocation.hpp"
#include "script/debugger/MessageTimeShare.hpp"
#include "script/debugger/ThreadedWebSocketServer.hpp"
#include "support/Array.hpp"
#include "support/CriticalSection.hpp"
#include "support/EventHandler.hpp"
#include "support/HashMap.hpp"
#include "support/HashSet.hpp"
#include "support/String.hpp"

namespace Mivra {

class ConsoleEvent;
class ExceptionEvent;
class ExecutableState;
class JsonBuilder;
class JsonValue;
class OpcodeEvent;
class QueryValue;
class Type;
class WebSocketEvent;
struct CodeEntry;

enum class DebuggerStepMode : uint32_t { Running = 0, Paused = 1, StepOver = 2, StepIn = 3, StepOut = 4 };

// One message from the client: its parsed root and its "MessageType".
struct DebuggerMessage {
    const JsonValue* Root = nullptr;
    Vorn::String MessageType;
};

// Lets one external client, connected over WebSocket, debug the scripts of the states it
// watches: browse their sources, set breakpoints, pause, resume and step, see where execution
// stands with its call stack, read variables and properties, and receive the console output.
// Every message is one JSON object in one text frame, named by its "MessageType".
//
// Everything runs on the thread that runs the watched states: client messages wait in the
// server's queues until the debugger pumps the server, before each instruction and at each
// function entry and exit of a watched state while its per-instruction hook is on, and in the
// pause loop. The hook is on only while a client is connected or a pause or step is under way,
// so that a watched state runs at full speed otherwise; the server's accept thread switches it
// on when a client arrives, so that the next instruction of a watched state takes the client
// in. An unhandled exception in a watched state pauses it, with or without a client, as long
// as a client could connect.
//
// A backlog of client messages takes only a share of the thread (MessageTimeShare), so the
// scripts, and the game around them, go on meanwhile. The host can tell the debugger how to learn
// that it is to quit: the pause loop asks on each pass, and once the answer is yes, a pause under
// way ends, as by "Resume", and no pause begins any more, so that the host can end.
class Debugger : public EventHandler {
public:
    // Whether the host has been asked to quit.
    using QuitTest = bool (*)();

    Debugger();
    // Closes the listener and the connection and joins every server thread, and lets the watched
    // states run unwatched again; they must outlive the debugger.
    ~Debugger() override;

    // Listens on 127.0.0.1 at the port (0 for any free one) and starts the accept thread, unless
    // the debugger listens already. A failed listen is raised as "WebSocketError" on the server
    // and written to the debug output; the debugger then cannot be reached.
    void Host(int32_t port);
    // Watches the state, once: its instructions, calls and unhandled exceptions from now on, and
    // its script time-outs, which never expire while it is watched. Sends "UpdateExplorer".
    void AddState(ExecutableState* state);

    // Asked by the pause loop, and before a pause begins; null, the default, for a host that
    // never quits while paused.
    void SetQuitTest(QuitTest test) { quitTest = test; }

    // The port the debugger listens on; 0 while it does not listen.
    int32_t GetListeningPort() const;
    DebuggerStepMode GetMode() const { return mode; }
    ThreadedWebSocketServer& Server() { return server; }

private:
    using MessageHandler = void (Debugger::*)(const DebuggerMessage& message);

    // The protocol: messages in and out.
    void OnReceivedData(WebSocketEvent* event);
    void OnConnectionAccepted(WebSocketEvent* event);
    void OnDisconnected(WebSocketEvent* event);
    void OnSocketError(WebSocketEvent* event);
    void OnConsoleWrite(ConsoleEvent* event);
    void OnChangeBreakpoint(const DebuggerMessage& message);
    void OnResume(const DebuggerMessage& message);
    void OnPause(const DebuggerMessage& message);
    void OnStepOver(const DebuggerMessage& message);
    void OnStepIn(const DebuggerMessage& message);
    void OnStepOut(const DebuggerMessage& message);
    void OnViewExplorerItem(const DebuggerMessage& message);
    void OnQueryExpression(const DebuggerMessage& message);
    // The "Values" of a query of the dotted path.
    void WriteQueryValues(JsonBuilder& reply, ExecutableState* state, const Vorn::Array<Vorn::String>& names);
    void WriteProperties(JsonBuilder& reply, ExecutableState* state, const QueryValue& value);
    // A bound type that lists a property of its own that is neither static nor hidden.
    static bool IsExpandable(const Type* type);
    void SendUpdateExplorer();
    // Closes the message's object and sends it to the client, if one is connected.
    void SendMessage(JsonBuilder& message);
    // The code entry of the first watched state that maps the hash; null when none does.
    const CodeEntry* FindCodeEntryByHash(uint32_t hash) const;

    // Execution control.
    void OnOpcodePreStep(OpcodeEvent* event);
    void OnEnterOrExitFunction(OpcodeEvent* event);
    void OnException(ExceptionEvent* event);
    // The pause loop: pumps the server until the mode is no longer Paused or the host quits.
    void Break(const CodeLocation& location, ExecutableState* state);
    // Whether the host quits, as its quit test said now or before.
    bool HostQuits();
    void SendSetExecutionPoint(const CodeLocation& location, ExecutableState* state);
    void SendClearExecutionPoint();
    bool HasBreakpoint(const CodeLocation& location) const;
    // Records where the state stands, as the hook would have had it been on.
    void RecordPosition(ExecutableState* state);

    // The per-instruction hook.
    void Pump();
    // Switches the hook to what the debugger now needs.
    void RefreshHook();
    void SetHook(bool on);
    // Called on the accept thread when a client waits to be taken in.
    static void OnClientWaiting(void* debugger);

    DebuggerStepMode mode = DebuggerStepMode::Running;
    // The lines with a breakpoint, by the code hash of their code entry.
    Vorn::HashMap<uint32_t, Vorn::HashSet<uint32_t>> breakpoints;
    // A line of a code text: what stepping compares of the locations it passes.
    struct LinePlace {
        int32_t Line = 1;
        Vorn::String Code;

        bool Holds(const CodeLocation& location) const { return Line == location.StartLine && Code == location.Code; }
        void MoveTo(const CodeLocation& location) {
            Line = location.StartLine;
            Code = location.Code;
        }
    };
    // The place of the last instruction the hook saw, in the code of a watched state; the place
    // of a default location at first.
    LinePlace lastPlace;
    // The frames of the last state that had started at that instruction.
    uint32_t lastDepth = 0;
    ExecutableState* lastState = nullptr;
    // The last place, depth and state when the pending step command arrived; no state when
    // no step is pending.
    LinePlace stepStartPlace;
    uint32_t stepDepth = 0;
    ExecutableState* stepState = nullptr;
    // In the order they were added. Written under hookLock, which the accept thread takes to
    // read it.
    Vorn::Array<ExecutableState*> watchedStates;
    // The handler of each client message type.
    Vorn::HashMap<Vorn::String, MessageHandler> messageHandlers;
    bool clientConnected = false;
    // Guards the switching of the hook between the script thread and the accept thread.
    Vorn::CriticalSection hookLock;
    // Whether the watched states' hooks are on; written under hookLock.
    std::atomic<bool> hookOn{false};
    // Set by the accept thread when it switched the hook on for a client; the script thread
    // keeps the hook on for one more pump, which takes the client in.
    bool clientWaiting = false;
    MessageTimeShare messageShare;
    QuitTest quitTest = nullptr;
    // Set once the quit test has said yes; it never says otherwise again.
    bool hostQuits = false;
    // Destroyed first, joining its threads before anything they could call goes.
    ThreadedWebSocketServer server;
};

// The texts with " / " between two of them.
Vorn::String JoinStringHandles(const Vorn::Array<Vorn::String>& texts);

}  // namespace Mivra
