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

class CallFrame;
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
// as a client could connect; a client taken in during a pause is told of it.
//
// A backlog of client messages takes only a share of the thread (MessageTimeShare), so the
// scripts, and the game around them, go on meanwhile. The host can tell the debugger how to learn
// that it is to quit: the pause loop asks on each pass, and once the answer is yes, a pause under
// way ends, as by "Resume", and no pause begins any more, so that the host can end.
class Debugger : public EventHandler {
public:
    // Whether the host has been asked to quit.
    using QuitTest = bool (*)();

    // What one query may take: the script code it runs (getters, and destructors of the values
    // it lets go) shares one time-out of the language of this many seconds, which holds whatever
    // time-out blocks that code opens and which the host's quit ends at once, and reads no
    // console input, which would wait (a read gets an empty line); each value it answers shows
    // at most this many bytes of text, in which the arrays together list at most this many
    // elements; what is left out is counted.
    static constexpr int32_t QueryTimeoutSeconds = 1;
    static constexpr uint32_t MaxTextShown = 4096;
    static constexpr uint32_t MaxElementsShown = 100;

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
    // Reads the number member of the object, 0 when it is missing or no integer; false, with an
    // "Output" that says why the message is refused, when 32 bits cannot hold it.
    bool ReadNumber(const DebuggerMessage& message, const JsonValue& object, const char* name, uint32_t& number);
    // Sends the client an "Output" of the text, located nowhere.
    void SendOutput(const Vorn::String& text);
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
    // The pause loop: pumps the server until the mode is no longer Paused or the host quits. An
    // exception that holds the state gives its report.
    void Break(const CodeLocation& location, ExecutableState* state, ConsoleEvent* exception = nullptr);
    // What a client taken in during a pause is told of it: its exception, if one holds it, and
    // where the state stands.
    void SendPause();
    // Whether the host quits, as its quit test said now or before.
    bool HostQuits();
    void SendSetExecutionPoint(const CodeLocation& location, ExecutableState* state);
    void SendClearExecutionPoint();
    bool HasBreakpoint(const CodeLocation& location) const;
    // Records where the state stands, as the hook would have had it been on.
    void RecordPosition(ExecutableState* state);
    // Records, for a step out, the callers of the call that ran the last instruction.
    void RecordStepCallers();
    // Whether the state's current instruction runs in one of the callers of a pending step out.
    bool RunsInStepCaller(const ExecutableState& state) const;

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
    // The last place and state when the pending step command arrived, and the last depth for a
    // step over; no state when no step is pending.
    LinePlace stepStartPlace;
    uint32_t stepDepth = 0;
    ExecutableState* stepState = nullptr;
    // One call on a state's chain: its frame record, and how many calls the record had ended
    // before, which tells apart the calls made with one record.
    struct CallIdentity {
        const CallFrame* Frame = nullptr;
        uint64_t Generation = 0;

        bool operator==(const CallIdentity&) const = default;
    };
    // For a pending step out, by their places on the chain: the calls that had started below the
    // call it steps out of, its callers, in which alone it stops.
    Vorn::Array<CallIdentity> stepCallers;
    // The pause under way, for a client taken in during it: where and in which state it stands,
    // and the report of the exception that holds it, if one does. No state while there is none.
    const CodeLocation* pauseLocation = nullptr;
    ExecutableState* pauseState = nullptr;
    ConsoleEvent* pauseException = nullptr;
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
