#include <cstdio>

#include "platform/os/Clock.hpp"
#include "script/compiler/CodeLocation.hpp"
#include "script/debugger/Debugger.hpp"
#include "script/debugger/DebuggerEvent.hpp"
#include "script/debugger/DebuggerMessages.hpp"
#include "script/library/Exception.hpp"
#include "script/library/console/ConsoleEvent.hpp"
#include "script/types/Function.hpp"
#include "script/vm/CallFrame.hpp"
#include "script/vm/ExceptionEvent.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/OpcodeEvent.hpp"
#include "script/vm/StackTrace.hpp"

// Execution control: the hook before each instruction, stepping, breakpoints, the pause loop and
// its execution-point messages, the pause at unhandled exceptions, and the switching of the hook.

namespace Mivra {

namespace {

using namespace DebuggerMessages;

// The depth that stepping compares: the frames of the state that have started. A call's frame is
// pushed before its arguments are evaluated, so a call made for an argument runs as deep as a
// call made by the function that the line calls.
uint32_t StartedDepth(const ExecutableState& state) {
    uint32_t depth = 0;
    for (const CallFrame* frame : state.Frames) depth += frame->ProgramCounter != CallFrame::NotStarted ? 1 : 0;
    return depth;
}

// The place on the state's chain of the frame that runs its current instruction, the newest that
// has started; 0, the base frame's, when none has.
uint32_t RunningFrameIndex(const ExecutableState& state) {
    for (uint32_t i = state.Frames.Size(); i-- > 1;)
        if ((*state.Frames[i])->ProgramCounter != CallFrame::NotStarted) return i;
    return 0;
}

}  // namespace

void Debugger::OnOpcodePreStep(OpcodeEvent* event) {
    Pump();
    if (event->Location == nullptr) return;
    const CodeLocation& location = *event->Location;
    ExecutableState* state = event->State;
    bool moved = !lastPlace.Holds(location);
    bool changed = moved || state != lastState;
    bool changedFromStepStart = !stepStartPlace.Holds(location);
    if (moved) lastPlace.MoveTo(location);
    lastState = state;
    lastDepth = StartedDepth(*state);

    switch (mode) {
        case DebuggerStepMode::Paused: return Break(location, state);
        case DebuggerStepMode::StepOver:
            if (changedFromStepStart && state == stepState && lastDepth <= stepDepth) {
                stepDepth = 0;
                stepState = nullptr;
                return Break(location, state);
            }
            break;
        case DebuggerStepMode::StepIn:
            if (changed) Break(location, state);
            return;
        case DebuggerStepMode::StepOut:
            if (changedFromStepStart && state == stepState && RunsInStepCaller(*state)) {
                stepState = nullptr;
                stepCallers.Clear();
                return Break(location, state);
            }
            break;
        case DebuggerStepMode::Running: break;
    }
    if (changed && HasBreakpoint(location)) Break(location, state);
}

void Debugger::OnEnterOrExitFunction(OpcodeEvent*) { Pump(); }

// The exception is reported to the client and pauses the state, also when no client is
// connected yet, unless none could connect at all.
void Debugger::OnException(ExceptionEvent* event) {
    ExecutableState* state = event->State;
    if (!hookOn) RecordPosition(state);
    CodeLocation location = event->RaisedException->Trace.GetMostRecentNonNativeLocation();
    ConsoleEvent report;
    report.State = state;
    report.Text = Vorn::String::Format("Exception: %s\n", event->RaisedException->Message.Data());
    OnConsoleWrite(&report);
    int32_t port = GetListeningPort();
    if (port == 0 || HostQuits()) return;
    if (!clientConnected) {
        std::fprintf(stderr, "The script stopped at an unhandled exception; it waits for a debugger on %s:%d.\n",
                     Vorn::Socket::DefaultListenHost, port);
        std::fflush(stderr);
    }
    Break(location, state, &report);
}

// A quit ends the pause as "Resume" would: the paused call runs on to its end, and whatever
// runs after it is paused by nothing, so that the host's loop comes round to its quit.
void Debugger::Break(const CodeLocation& location, ExecutableState* state, ConsoleEvent* exception) {
    if (HostQuits()) {
        mode = DebuggerStepMode::Running;
        return;
    }
    mode = DebuggerStepMode::Paused;
    pauseLocation = &location;
    pauseState = state;
    pauseException = exception;
    SendSetExecutionPoint(location, state);
    DebuggerEvent event;
    event.RaisingDebugger = this;
    event.State = state;
    event.Location = &location;
    EventSend(this, DebuggerEventName::Pause(), &event);
    while (mode == DebuggerStepMode::Paused) {
        Platform::Sleep(1);
        EventSend(this, DebuggerEventName::PauseUpdate(), &event);
        // While paused, the thread has nothing to do but the client's messages. A slice begins
        // on each pass, so that a pause nested in a message's handler is charged to no slice.
        messageShare.SkipRest();
        Pump();
        if (HostQuits()) mode = DebuggerStepMode::Running;
    }
    pauseLocation = nullptr;
    pauseState = nullptr;
    pauseException = nullptr;
    SendClearExecutionPoint();
    EventSend(this, DebuggerEventName::Resume(), &event);
}

void Debugger::SendPause() {
    if (pauseException != nullptr) OnConsoleWrite(pauseException);
    SendSetExecutionPoint(*pauseLocation, pauseState);
}

bool Debugger::HostQuits() {
    if (!hostQuits && quitTest != nullptr) hostQuits = quitTest();
    return hostQuits;
}

// The call stack is written newest frame first.
void Debugger::SendSetExecutionPoint(const CodeLocation& location, ExecutableState* state) {
    JsonBuilder message = Begin("SetExecutionPoint");
    WriteNumber(message, "Line", static_cast<uint32_t>(location.StartLine));
    WriteCodeData(message, CodeHashOf(location));
    message.Key("CallStack");
    message.BeginArray();
    StackTrace trace;
    state->GetStackTrace(trace);
    for (uint32_t i = trace.Entries.Size(); i-- > 0;) {
        const StackTraceEntry& entry = *trace.Entries[i];
        message.BeginObject();
        message.Key("Text");
        message.StringValue(entry.CalledFunction->ToSignatureString());
        message.Key("Language");
        if (entry.Location.IsNative) {
            message.StringValue("Native");
        } else {
            message.StringValue("Mivra");
            WriteNumber(message, "Line", static_cast<uint32_t>(entry.Location.StartLine));
            WriteCodeData(message, CodeHashOf(entry.Location));
        }
        message.End();
    }
    message.End();
    SendMessage(message);
}

void Debugger::SendClearExecutionPoint() {
    JsonBuilder message = Begin("ClearExecutionPoint");
    SendMessage(message);
}

bool Debugger::HasBreakpoint(const CodeLocation& location) const {
    if (breakpoints.Count() == 0) return false;
    const auto* lines = breakpoints.FindPair(CodeHashOf(location));
    return lines != nullptr && lines->value.FindPair(static_cast<uint32_t>(location.StartLine)) != nullptr;
}

// The hook records the instruction it is called for; without it, the newest frame that runs
// script code stands at the instruction that was running.
void Debugger::RecordPosition(ExecutableState* state) {
    lastState = state;
    lastDepth = StartedDepth(*state);
    for (uint32_t i = state->Frames.Size(); i-- > 1;) {
        const CallFrame& frame = **state->Frames[i];
        if (frame.ProgramCounter < 0) continue;
        if (std::optional<CodeLocation> location = frame.CalledFunction->GetCodeLocation(frame.ProgramCounter)) {
            lastPlace.MoveTo(*location);
            return;
        }
    }
}

void Debugger::RecordStepCallers() {
    stepCallers.Clear();
    if (lastState == nullptr) return;
    uint32_t stepped = RunningFrameIndex(*lastState);
    for (uint32_t i = 0; i < stepped; ++i) {
        const CallFrame* frame = *lastState->Frames[i];
        bool started = frame->ProgramCounter != CallFrame::NotStarted;
        stepCallers.PushBack(started ? CallIdentity{frame, frame->Generation} : CallIdentity{});
    }
}

bool Debugger::RunsInStepCaller(const ExecutableState& state) const {
    uint32_t running = RunningFrameIndex(state);
    if (running >= stepCallers.Size()) return false;
    const CallFrame* frame = *state.Frames[running];
    return *stepCallers[running] == CallIdentity{frame, frame->Generation};
}

void Debugger::Pump() {
    server.Update(&messageShare);
    RefreshHook();
}

// The hook is needed while a client is connected or the mode waits for something; when it was
// switched on for a waiting client that the pump has not taken in yet, it stays on for one more
// pump.
void Debugger::RefreshHook() {
    bool needed = clientConnected || mode != DebuggerStepMode::Running;
    if (needed == hookOn.load(std::memory_order_relaxed)) return;
    hookLock.Enter();
    if (needed || !clientWaiting) SetHook(needed);
    clientWaiting = false;
    hookLock.Leave();
}

// Under hookLock.
void Debugger::SetHook(bool on) {
    hookOn = on;
    for (ExecutableState* state : watchedStates) state->SetDebugEvents(on);
}

void Debugger::OnClientWaiting(void* debugger) {
    auto& self = *static_cast<Debugger*>(debugger);
    self.hookLock.Enter();
    self.clientWaiting = true;
    self.SetHook(true);
    self.hookLock.Leave();
}

}  // namespace Mivra
