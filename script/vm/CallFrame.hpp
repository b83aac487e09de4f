#pragma once

#include <cstdint>

#include "script/vm/ScopeRecord.hpp"
#include "support/Array.hpp"

namespace Mivra {

class Any;
class Delegate;
class ExceptionReport;
class ExecutableState;
class Function;
class Handle;
struct Variable;

// What a stack handle reads of the frame record it was made in: where the frame's values lie,
// and how many frames the record has held and seen popped. A handle keeps the count of its
// time, so it reads as null once its frame is gone.
struct FrameLifetime {
    // Start of the frame: the return value lies here.
    unsigned char* StackBase = nullptr;
    uint64_t Generation = 0;
};

// One function invocation on a state: its area of the script stack, where it stands, the
// scopes that hold its counted values and what its caller wrote into it. The state keeps one
// record per depth of its chain and reuses it for every frame at that depth.
class CallFrame : public FrameLifetime {
public:
    // Flag bits 0 to ParameterFlagCount - 1 mark parameters written; parameters beyond have none.
    static constexpr uint32_t ParameterFlagCount = 22;
    static constexpr uint32_t ReturnWritten = 1u << 22;
    static constexpr uint32_t ThisWritten = 1u << 23;
    // The call was entered.
    static constexpr uint32_t Entered = 1u << 24;
    static constexpr uint32_t ReturnUnchecked = 1u << 25;
    static constexpr uint32_t KeepReturn = 1u << 26;
    static constexpr uint32_t ParametersUnchecked = 1u << 27;
    static constexpr uint32_t KeepParameters = 1u << 28;
    static constexpr uint32_t ThisUnchecked = 1u << 29;
    static constexpr uint32_t KeepThis = 1u << 30;
    // What a caller that manages the callee's slots itself sets at once.
    static constexpr uint32_t CallerManagesSlots = KeepReturn | ParametersUnchecked | KeepParameters | ThisUnchecked | KeepThis;

    // Program counters that are not instruction offsets.
    static constexpr int32_t NotStarted = -1;
    static constexpr int32_t NativeCode = -2;

    // Error statuses, recorded when the frame is pushed and raised when it is invoked.
    static constexpr int32_t NoStackError = 0;
    static constexpr int32_t StackOutOfSpace = 1;
    static constexpr int32_t RecursionTooDeep = 2;
    // The frame count reached twice the recursion limit: raised as RecursionTooDeep is, but
    // every time, so that no chain of calls, not even one of destructors or event handlers
    // that drop the errors they meet, grows past it.
    static constexpr int32_t RecursionAtCeiling = 3;

    explicit CallFrame(ExecutableState* state) : State(state) { Scopes.PushBack(&OutermostScope); }
    CallFrame(const CallFrame&) = delete;
    CallFrame& operator=(const CallFrame&) = delete;

    // Register a slot of this frame in its innermost scope, which releases whatever the slot
    // holds when it ends.
    void TrackHandle(Handle* slot) { AppendPointer((*Scopes.Back())->Handles, slot); }
    void TrackDelegate(Delegate* slot) { AppendPointer((*Scopes.Back())->Delegates, slot); }
    void TrackAny(Any* slot) { AppendPointer((*Scopes.Back())->Anys, slot); }

    // Raises the stack error that the push recorded, unless the state raised one already since
    // it was last idle and the frame count is below its ceiling. True when it raised.
    bool RaiseStackError(ExceptionReport& report) { return ErrorStatus != NoStackError && RaiseRecordedError(report); }

    // Whether the variable of the frame's function holds a value that may be read now: always
    // for a value that needs no lifetime management; otherwise only for this, a parameter, or a
    // variable that an open scope has registered, so that a counted value declared later or in
    // a closed scope is never read.
    bool IsLiveVariable(const Variable& variable) const;

    // Where the next frame starts.
    unsigned char* StackTop = nullptr;
    ExecutableState* State;
    // NotStarted, NativeCode, or the byte offset of the current instruction.
    int32_t ProgramCounter = NotStarted;
    Function* CalledFunction = nullptr;
    // Innermost last. The first is the frame's own outermost scope, which stays with the record
    // while it is pooled; the others come from the state's scope pool.
    Vorn::Array<ScopeRecord*> Scopes;
    uint32_t Flags = 0;
    // The report of the invocation that runs the frame; set when the frame is entered.
    ExceptionReport* Report = nullptr;
    // Time-outs pushed while this frame was the newest.
    uint32_t TimeoutCount = 0;
    int32_t ErrorStatus = NoStackError;
    // The frame whose FunctionCall entered this one inside the same run of the executor, and how
    // many string builders were open then; set and read only by the executor.
    CallFrame* Caller = nullptr;
    uint32_t StringBuildersAtEntry = 0;
    // Opened with the frame and closed only when it is popped.
    ScopeRecord OutermostScope;

private:
    bool RaiseRecordedError(ExceptionReport& report);
};

}  // namespace Mivra
