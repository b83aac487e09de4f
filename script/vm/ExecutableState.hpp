#pragma once

#include <atomic>
#include <cstdint>

#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/Module.hpp"
#include "script/vm/CallFrame.hpp"
#include "script/vm/ElapsedTimer.hpp"
#include "script/vm/EventLocationCache.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/Instruction.hpp"
#include "script/vm/ScopeRecord.hpp"
#include "script/vm/StackManager.hpp"
#include "script/vm/TimeoutRecord.hpp"
#include "support/Array.hpp"
#include "support/EventHandler.hpp"
#include "support/HashMap.hpp"
#include "support/InList.hpp"
#include "support/String.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

class BoundType;
class ExceptionReport;
class Function;
class HandleManager;
class MivraEventDelegate;
class StackTrace;
class Type;
struct CodeEntry;

// The link by which a state lists the event connections that call its script functions.
struct ScriptConnectionLink : Vorn::LinkBase {};

// One running instance of a linked script program: the script stack, the chain of call frames
// with the records that frames and scopes reuse, the state's handle managers, the limits
// on stack use and recursion, the time-out stack, and the map from code to its source. Every
// Call is made on a state and every script object is allocated through one. Listeners connect
// to its events by name. A state is used from one thread at a time.
class ExecutableState : public EventHandler {
public:
    static constexpr uint32_t StackSize = 4 * 1024 * 1024;
    static constexpr uint32_t DefaultSoftStackLimit = 2 * 1024 * 1024;
    static constexpr uint32_t DefaultHardStackMargin = 2 * 1024 * 1024;
    static constexpr uint32_t DefaultRecursionLimit = 40;
    // Every byte of the script stack reads this until a frame writes it.
    static constexpr unsigned char StackFill = 0xCD;
    // The stack is filled in steps of this many bytes as frames first reach them, so that a state
    // touches only as much of its stack as its deepest calls use.
    static constexpr uint32_t StackFillStep = 64 * 1024;
    // Frames start at multiples of this, so that the handles in them are aligned.
    static constexpr uint32_t FrameAlignment = alignof(Handle);
    static constexpr uint32_t PoolCapacity = 128;

    // The state whose function is being invoked on this thread; null outside invocations.
    static inline thread_local ExecutableState* ThreadRunningState = nullptr;

    ExecutableState();
    ExecutableState(const ExecutableState&) = delete;
    ExecutableState& operator=(const ExecutableState&) = delete;
    // Deletes the event connections made in the state first, while the objects they refer to
    // still exist; then releases what the heap objects still held hold, without their script
    // destructors, and frees the script stack, the frame and scope records and the state's own
    // managers, which take the objects' memory with them.
    ~ExecutableState() override;

    // The state's manager for the id, else the shared one, else a new one from the registry's
    // factory, which the state then owns. Null for an unknown id.
    HandleManager* GetHandleManager(int32_t id);
    // Makes handle refer to the value at address, for as long as the frame that holds it lives
    // when the address lies on the script stack; its flags stay, but for the mark of a heap
    // handle.
    void InitializeStackHandle(Handle& handle, void* address, BoundType* type);
    // Makes handle refer to the value at offset in the frame, for as long as the frame lives;
    // its flags stay, but for the mark of a heap handle.
    void InitializeStackHandle(Handle& handle, const CallFrame& frame, int32_t offset, BoundType* type) {
        handle.Flags &= ~Handle::HeapObject;
        handle.StoredType = type;
        handle.Manager = StackObjects;
        StackManager::BindToFrame(handle, frame, offset);
    }

    // The record of a frame to push on the chain: the one that the last frame at that depth
    // used, or a new one.
    CallFrame* AcquireCallFrame() {
        uint32_t depth = Frames.Size();
        if (depth < frameRecords.Size()) [[likely]]
            return *frameRecords[depth];
        return *frameRecords.PushBack(new CallFrame(this));
    }
    // A recycled record, or a new one.
    ScopeRecord* AcquireScopeRecord() {
        if (ScopePool.Size() == 0) [[unlikely]]
            return new ScopeRecord();
        ScopeRecord* record = *ScopePool.Back();
        ScopePool.PopBack();
        return record;
    }
    // Pushes a frame for the function, or for the function it is redirected to, at the top of
    // the newest frame, with its first scope. A frame beyond the soft limits records its stack
    // error, to be raised when it is invoked; one at twice the recursion limit records the error
    // that is raised every time; one beyond the stack's hard limit ends the process after
    // sending "FatalError". The first frame of an idle state pushes the default time-out.
    [[gnu::always_inline]] inline CallFrame* PushFrame(Function* function);
    // The common push, in line: no redirection, a record made before, the frame within the
    // limits, and no default time-out to push, which the caller rules out (the executor's calls
    // are made while a frame runs). Null, with nothing pushed, otherwise: PushFrame pushes it then.
    [[gnu::always_inline]] inline CallFrame* PushFrameWithinLimits(Function* function);
    // The checks with which an invocation starts the frame. Raises the stack error that its push
    // recorded (once per state until it is idle again, except at the recursion ceiling) or, for
    // an instance function whose this is null, the null-object error, or for a native function
    // that takes an object whose native part is not built, an error that says so (see
    // RefuseUnbuiltNativePart), and then answers false:
    // the function must not run and its return value, never written, is kept. Otherwise stores
    // the report in the frame, sends "EnterFunction" while debug events are on, marks the frame
    // entered and answers true.
    bool EnterFrame(CallFrame& frame, ExceptionReport& report);
    // Whether EnterFrame has nothing to raise or send for the frame: it only stores the report
    // and marks the frame entered.
    bool CanEnterFrameDirectly(const CallFrame& frame) const;
    // Ends the frame: sends "ExitFunction" when it was entered while debug events are on, then
    // pops it and every frame still above it, newest first. Each frame's time-outs are popped
    // (checked a last time unless an exception is pending) and its scopes closed, outermost
    // first, while it is still on the chain, so that destructors called meanwhile stack above
    // it; then its inner scope records go back to the pool.
    void PopFrame(CallFrame* frame);
    // Whether PopFrame of the frame, the newest, has nothing to do but close its outermost scope:
    // no time-out or inner scope is open and no "ExitFunction" is due.
    bool EndsPlainly(const CallFrame& frame) const {
        return (frame.TimeoutCount | (frame.Scopes.Size() ^ 1u)) == 0 && !GetDebugEvents();
    }
    // PopFrame of the newest frame when it EndsPlainly and the chain keeps more than the base frame.
    void PopPlainFrame(CallFrame& frame) {
        frame.OutermostScope.Cleanup();
        ++frame.Generation;
        Frames.PopBack();
    }

    // A new zero-filled heap object of the type after its pre-constructors; a null handle when
    // a pre-constructor raised, or when the heap is full or the system has no memory for the
    // object, which raises an exception that says so. customFlags 1 asks for an object that
    // reference counting never frees.
    Handle AllocateHeapObject(BoundType* type, ExceptionReport& report, int32_t customFlags);
    // As AllocateHeapObject, for an object that a constructor call is to build next. Until a
    // bound constructor has run on it, its native part counts as not built: destroying the
    // object meanwhile runs neither that part's destructor nor the object's script destructors.
    Handle AllocateHeapObjectToConstruct(BoundType* type, ExceptionReport& report, int32_t customFlags);
    // As AllocateHeapObject, then the type's parameterless constructor. A null handle, with
    // nothing thrown, for a type that has constructors but no parameterless one and for a
    // native type without constructors; a null handle when a constructor raised.
    Handle AllocateDefaultConstructedHeapObject(BoundType* type, ExceptionReport& report, int32_t customFlags);
    // Zero-fills the type's size at address, makes a stack handle to it and runs the
    // pre-constructors.
    Handle AllocateStackObject(void* address, BoundType* type, ExceptionReport& report);
    // Runs the pre-constructor of the handle's stored type and of each base type that has one,
    // most derived first; at the first exception the handle is made null and the rest skipped.
    void RunPreConstructors(Handle& handle, ExceptionReport& report);
    // Called by a native class's bound constructor on the native part of a script object: points
    // the object's virtual table at this state's copy of it for the script type, whose slots of
    // overridden functions hold their thunks. Nothing happens for a native type without a
    // recorded table, which is every type this system binds.
    void PatchNativeVirtualTable(void* object, BoundType* nativeType, BoundType* scriptType);
    // For a thunk in a patched table: the script override of the native function with the id
    // (its NativeVirtualInfo::Guid) for the object whose table was patched; null when none.
    static Function* FindNativeOverride(const void* object, uint64_t functionId);

    // The message of the exception that a check raises once the host has ended the script code
    // that runs above its bound.
    static constexpr const char* StoppedByHostMessage = "The script was stopped because its host is shutting down";
    // While a time-out runs, every this-many-th jump reads the clock and checks.
    static constexpr int32_t JumpsPerClockReading = 256;

    // Charges the time since the last check to every running time-out, from the innermost down
    // to the innermost bound, and raises when one is over its limit: the exception of a bound
    // that its host ended, or else the time-out exception of the one that ran out first. True
    // when it raised. The clock is read only while a time-out runs.
    bool CheckTimeout(ExceptionReport& report) { return Timeouts.Size() != 0 && ChargeTimeout(report); }
    // Whether the executor's jump checks the time-outs: while one runs, every
    // JumpsPerClockReading-th jump does, and every jump once one has run out, until a check finds
    // none run out. A check that raised leaves the count due at the next jump.
    bool JumpCheckDue() { return --jumpsUntilCheck == 0; }
    // Pushes a host's bound of the milliseconds on all the script code that runs while it stands,
    // whatever time-out blocks that code opens: the checks charge no time-out below it, and ends,
    // when not null, is asked whenever a check charges time whether the host ends that code, which
    // then raises at every check (StoppedByHostMessage) until the bound is popped.
    void PushBound(int64_t limit, bool (*ends)());
    // Pops the innermost time-out, a bound that the host pushed; the time-outs below it are
    // checked again at the next check.
    void PopBound();
    // Pushes a time-out of the seconds for the frame, unless the check of the enclosing one
    // raised (true then, and nothing is pushed).
    bool PushTimeout(CallFrame& frame, int32_t seconds);
    // A last check unless an exception is pending, then pops the innermost time-out. True when
    // the check raised.
    bool PopTimeout(CallFrame& frame);
    // Pops every time-out of the frame, innermost first, each but a bound after a last check
    // unless an exception is pending.
    void CloseTimeouts(CallFrame& frame);

    // Keeps the whole heap object, already marked as being destroyed, for RunDeferredDestructions:
    // what becomes of an object whose last reference goes while the host tears native objects
    // down (NativeTeardown), as long as script destructors run at all.
    void DeferDestruction(const Handle& whole) { deferredDestructions.PushBack(whole); }
    // Destroys the objects whose destruction was deferred until now, in the order they were
    // released, with their destructors; objects released meanwhile wait for the next call. The
    // host calls it where no native object is half built or half torn down.
    void RunDeferredDestructions();

    // Makes an Exception with the message and raises it.
    void ThrowException(ExceptionReport& report, const Vorn::String& message);
    // Fills the exception's stack trace, sends "UnhandledException" and records it in the report.
    void ThrowException(ExceptionReport& report, const Handle& exception);
    // Raises, and answers true, when the value of the type at value hands native code an object
    // whose native part a bound constructor has still to build: every way that an object reaches
    // native code is checked here (the list is at its definition).
    bool RefuseUnbuiltValue(const Type* type, const void* value, ExceptionReport& report);
    // Whether the native part of the object, live, that the handle refers to counts as built:
    // not while a heap object's slot marks it pending or a stack object made by a creation
    // waits for its bound constructor.
    bool IsNativePartBuilt(const Handle& handle, const void* object);
    // Called by a bound constructor once it has built the native part of its this.
    void NoteNativePartBuilt(const Handle& handle);
    // Takes the stack objects at the address, and those whose frame has ended, off the list of
    // those whose native part is not built; the object there is built or gone.
    void ForgetUnbuiltStackObjects(const void* object);
    void ThrowNullReferenceException(ExceptionReport& report);
    // The null-reference message followed by ": " and the detail.
    void ThrowNullReferenceException(ExceptionReport& report, const Vorn::String& detail);

    // Appends one entry per frame above the base frame, oldest first; a frame that has not
    // started is left out unless it is the newest and nothing was appended before it.
    void GetStackTrace(StackTrace& trace) const;

    // The start of the script stack.
    unsigned char* GetStackStart() const { return stack; }
    // Whether a frame ending at the offset from the stack's start lies below the soft limit on
    // stack filled already, so that it may be used without PushFrame's slow path.
    bool FitsInLine(size_t end) const { return stack + end <= inLineEnd; }
    // Only the base frame is on the chain.
    bool IsIdle() const { return Frames.Size() == 1; }

    // While debug events are on, calls send "EnterFunction" and "ExitFunction" and the executor
    // sends its per-instruction events. Code that the executor runs switches them on for the
    // instruction after the one that ran it. They may also be switched from another thread, as a
    // debugger's network thread does when a client arrives: the running state follows at its
    // next jump, call or return, or instruction that runs code outside the executor.
    bool GetDebugEvents() const { return debugEvents.load(std::memory_order_relaxed); }
    void SetDebugEvents(bool on) { debugEvents.store(on, std::memory_order_relaxed); }
    // Every call of a key function runs the mapped function instead.
    Vorn::HashMap<Function*, Function*> FunctionRedirection;
    // A frame ending at or beyond stack start + the soft limit records the stack error.
    uint32_t GetSoftStackLimit() const { return softStackLimit; }
    void SetSoftStackLimit(uint32_t limit);
    // A frame ending at or beyond stack start + soft limit + this ends the process.
    uint32_t HardStackMargin = DefaultHardStackMargin;
    // A call made while this many frames exist records the recursion error; at twice as many it
    // is refused with that error every time.
    uint32_t RecursionLimit = DefaultRecursionLimit;
    Vorn::String Name;
    // The linked libraries, Core first.
    Module Libraries;
    HandleManager* HeapObjects = nullptr;
    // How many objects wait for a bound constructor to build their native part: heap objects
    // whose slot marks it pending (HeapSlot::NativePartPending), and stack objects listed here
    // until it is built or their frame is found ended (an exception ended it before the
    // constructor ran; at the latest the next call on the idle state finds it). While any do,
    // every call of a native function is checked for taking one (RefuseUnbuiltNativePart), and
    // the executor makes no call in place.
    uint32_t UnbuiltNativeParts = 0;
    HandleManager* StackObjects = nullptr;
    HandleManager* GlobalPointers = nullptr;
    // Code hash to the code entry inside its library: how the debugger finds the source.
    Vorn::HashMap<uint32_t, const CodeEntry*> CodeMap;
    // The call chain, oldest first; the base frame stays at the bottom.
    Vorn::Array<CallFrame*> Frames;
    Vorn::Array<ScopeRecord*> ScopePool;
    // Running budgets, innermost last.
    Vorn::Array<TimeoutRecord> Timeouts;
    // Measures the time that the time-outs are charged with; a test may give it another clock.
    ElapsedTimer Timer;
    // When set, every call made on an idle state, as a host's calls into scripts are, runs under
    // a bound without limit that this ends (PushBound): the host's way to stop whatever script
    // code it runs, for example when it quits.
    bool (*StopTest)() = nullptr;
    // When not 0, pushed as a time-out for the first call on an idle state, above the bound of
    // the StopTest.
    int32_t DefaultTimeout = 0;
    // While set, every time-out check first lifts the limits of the time-outs that it charges,
    // but for bounds, to TimeoutRecord::LiftedLimit, so that no timeout block expires: a debugger
    // sets it on the states it watches, whose scripts may stand paused for any time.
    bool TimeoutsLifted = false;
    // While set, a console read of the script code that runs on the state gets an empty line at
    // once, without asking the host: a debugger sets it while its queries run script code, which
    // must not wait for input.
    bool ConsoleInputClosed = false;
    // While set, destroying an object runs its script destructors. A host clears it when the
    // systems that scripts reach are about to go: objects destroyed from then on still release
    // their fields and native parts, but no script code runs for them.
    bool ScriptDestructorsRun = true;
    // Set when a stack or recursion error is raised; cleared when the state is idle again.
    bool StackErrorRaised = false;
    // The event connections to script functions made in this state, which must not outlive it.
    Vorn::InList<MivraEventDelegate, ScriptConnectionLink> ScriptConnections;
    // The builders of the string interpolations under way, innermost last. An executor that
    // ends trims the stack back to what it found, so builders left by an exception go too.
    Vorn::Array<Vorn::StringBuilder> StringBuilders;
    // The longest text an interpolation builds, and the most a text file opened for scripts may
    // hold; more raises the out-of-memory exception.
    uint32_t StringSizeLimit = Vorn::String::MaxSize;
    // Script overrides of native virtual functions, by script type hash XOR function id, and
    // the patched native tables by script type (plain memory, freed with the state).
    Vorn::HashMap<uint64_t, Function*> NativeOverrides;
    Vorn::HashMap<BoundType*, void**> PatchedNativeTables;
    // The location that opcode events carry, built once for a run of events at one place.
    EventLocationCache EventLocations;

private:
    // A new zero-filled heap object without its pre-constructors, or a null handle when the
    // heap has no room for it; raises nothing.
    Handle AllocateHeapMemory(BoundType* type, int32_t customFlags);
    // AllocateHeapMemory, raising when the heap has no room, then the pre-constructors.
    Handle AllocateAndInitialize(BoundType* type, ExceptionReport& report, int32_t customFlags, bool toConstruct);
    void ThrowHeapExhausted(ExceptionReport& report, BoundType* type);

    std::atomic<bool> debugEvents{false};

    bool ChargeTimeout(ExceptionReport& report);
    // ChargeTimeout once time has passed or a time-out had run out: charges the time-outs and
    // raises for the one that ran out, if any.
    [[gnu::noinline]] bool ChargeTimeoutsAndRaise(ExceptionReport& report, int64_t elapsed);
    // The bound of the StopTest, then the default time-out, for the call on an idle state.
    void PushCallTimeouts(CallFrame& frame);
    Function* Redirect(Function* function) const;
    // The error status of a frame of the function, from base to end, pushed while frameCount
    // frames exist, which are beyond a soft limit; ends the process beyond the hard stack limit.
    int32_t StackErrorStatus(size_t end, uint32_t frameCount, Function* function);
    bool EnterFrameChecked(CallFrame& frame, ExceptionReport& report);
    // Raises, and answers true, when the frame's function belongs to a native type and its this
    // (unless the function is the bound constructor that builds it) or an argument hands it an
    // object whose native part is not built yet (RefuseUnbuiltValue).
    bool RefuseUnbuiltNativePart(const CallFrame& frame, ExceptionReport& report);
    // Raises, and answers true, when the object of a class, whatever class, that the handle refers
    // to is live and its native part is not built yet.
    bool RefuseUnbuiltObject(const Handle& handle, ExceptionReport& report);
    // RefuseUnbuiltObject for the objects of the delegates that the native fields of the object
    // hold, as a property delegate (`@`) holds its getter and setter.
    bool RefuseUnbuiltDelegateFields(const Handle& handle, ExceptionReport& report);
    // The stack objects that wait for their native part, by handles that count nothing.
    Vorn::Array<Handle> unbuiltStackObjects;
    // PushFrame with a redirected function, a record still to make, a stack error to record or
    // the default time-out to push.
    [[gnu::noinline]] CallFrame* PushFrameSlowly(Function* function);
    // Makes the record the frame of the function, above the newest frame; the caller then
    // pushes it on the chain.
    [[gnu::always_inline]] inline CallFrame* PlaceFrame(CallFrame* frame, Function* function);
    // The room a frame of the function takes on the stack.
    static uint32_t FrameSize(const Function& function) {
        constexpr uint32_t alignmentMask = FrameAlignment - 1;
        return (function.RequiredStackSize + alignmentMask) & ~alignmentMask;
    }
    // Makes the record a frame of the function, not started, between base and top, with no flags
    // and no report.
    static void StartFrame(CallFrame& frame, Function* function, unsigned char* base, unsigned char* top) {
        frame.Flags = 0;
        frame.Report = nullptr;
        frame.StackBase = base;
        frame.StackTop = top;
        frame.CalledFunction = function;
        frame.ProgramCounter = CallFrame::NotStarted;
    }
    void SendExitFunction(const CallFrame& frame);
    // The frame's time-outs and every scope of a frame that opened more than its first.
    void CloseTimeoutsAndScopes(CallFrame& frame);

    // Every frame record made, by depth. Frames nest strictly, so the frames on the chain are
    // always its first Frames.Size() records; the others wait for the next call that deep.
    Vorn::Array<CallFrame*> frameRecords;
    unsigned char* stack;
    uint32_t softStackLimit = DefaultSoftStackLimit;
    // The end of the part of the stack filled with StackFill so far; PlaceFrame fills on as far as
    // a frame reaches.
    unsigned char* filledEnd;
    // The furthest end of a frame pushed in line: the lower of filledEnd and the last byte below
    // the soft limit, kept as one bound so that a push tests both limits at once.
    unsigned char* inLineEnd;
    // Sets inLineEnd after either limit has moved.
    void BoundInLineFrames();
    // Fills the stack with StackFill up to at least the offset (at most its whole size).
    [[gnu::noinline]] void FillStackTo(size_t end);
    // The function of the base frame.
    Function* placeholder;
    // Per-state managers made from registry factories, by id.
    Vorn::HashMap<int32_t, HandleManager*> ownedManagers;
    // Uncounted handles to whole heap objects whose destruction waits for
    // RunDeferredDestructions, oldest first; each object's slot is marked as being destroyed.
    Vorn::Array<Handle> deferredDestructions;
    // Raised in place of a new exception when the heap has no free slot, so that a raise always
    // leaves the report non-empty. Never freed by reference counting.
    Handle fallbackException;
    // The jumps left until the next one checks the time-outs (JumpCheckDue).
    int32_t jumpsUntilCheck = JumpsPerClockReading;
    // Set when the last check found a time-out run out, or a bound was popped over time-outs
    // that may have: the next check looks at them even if no time has passed.
    bool timeoutsToLookAt = false;
};

inline CallFrame* ExecutableState::PushFrame(Function* function) {
    if ((DefaultTimeout == 0 && StopTest == nullptr) || !IsIdle()) [[likely]]
        if (CallFrame* frame = PushFrameWithinLimits(function)) return frame;
    return PushFrameSlowly(function);
}

inline CallFrame* ExecutableState::PushFrameWithinLimits(Function* function) {
    uint32_t depth = Frames.Size();
    unsigned char* base = (*Frames.Back())->StackTop;
    unsigned char* top = base + FrameSize(*function);
    if (FunctionRedirection.Count() != 0 || depth >= frameRecords.Size() || depth >= RecursionLimit ||
        top > inLineEnd) [[unlikely]]
        return nullptr;
    CallFrame* frame = *frameRecords[depth];
    frame->ErrorStatus = CallFrame::NoStackError;
    StartFrame(*frame, function, base, top);
    // The chain has room: every record was made while the chain held it, so the chain once held
    // as many frames as there are records, and its capacity never shrinks.
    Frames.SetCount(depth + 1);
    *Frames.Back() = frame;
    return frame;
}

inline CallFrame* ExecutableState::PlaceFrame(CallFrame* frame, Function* function) {
    unsigned char* base = (*Frames.Back())->StackTop;
    uint32_t frameCount = Frames.Size();
    size_t end = static_cast<size_t>(base - stack) + FrameSize(*function);
    frame->ErrorStatus = CallFrame::NoStackError;
    // The hard limits lie beyond the soft ones, so one test serves all of them.
    if (frameCount >= RecursionLimit || end >= softStackLimit) [[unlikely]]
        frame->ErrorStatus = StackErrorStatus(end, frameCount, function);
    if (stack + end > filledEnd) [[unlikely]]
        FillStackTo(end);

    // A recycled record has no time-outs left: its pop closed them.
    StartFrame(*frame, function, base, stack + end);
    if (frameCount == 1 && (DefaultTimeout != 0 || StopTest != nullptr)) [[unlikely]]
        PushCallTimeouts(*frame);
    return frame;
}

inline bool ExecutableState::CanEnterFrameDirectly(const CallFrame& frame) const {
    if (frame.ErrorStatus != CallFrame::NoStackError || GetDebugEvents() || UnbuiltNativeParts != 0) [[unlikely]]
        return false;
    const Function* function = frame.CalledFunction;
    return function->This == nullptr ||
           !reinterpret_cast<const Handle*>(frame.StackBase + function->FunctionType->ThisStackOffset)->IsNull();
}

inline bool ExecutableState::EnterFrame(CallFrame& frame, ExceptionReport& report) {
    if (!CanEnterFrameDirectly(frame)) [[unlikely]]
        return EnterFrameChecked(frame, report);
    frame.Report = &report;
    frame.Flags |= CallFrame::Entered;
    return true;
}

inline void ExecutableState::PopFrame(CallFrame* frame) {
    if ((frame->Flags & CallFrame::Entered) != 0 && GetDebugEvents()) [[unlikely]]
        SendExitFunction(*frame);
    for (CallFrame* popped = nullptr; popped != frame;) {
        popped = *Frames.Back();
        if (popped->TimeoutCount != 0 || popped->Scopes.Size() != 1) [[unlikely]]
            CloseTimeoutsAndScopes(*popped);
        else
            popped->OutermostScope.Cleanup();
        ++popped->Generation;
        Frames.PopBack();
    }
    if (StackErrorRaised && IsIdle()) StackErrorRaised = false;
}

}  // namespace Mivra
