#include "script/vm/ExecutableState.hpp"

#include <cstdlib>
#include <cstring>
#include <new>

#include "script/library/Exception.hpp"
#include "script/library/events/MivraEventDelegate.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Field.hpp"
#include "script/types/Function.hpp"
#include "script/types/GlobalNames.hpp"
#include "script/types/Library.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/CallFrame.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/ExceptionEvent.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/FatalErrorEvent.hpp"
#include "script/vm/HandleManagerRegistry.hpp"
#include "script/vm/HeapManager.hpp"
#include "script/vm/OpcodeEvent.hpp"
#include "script/vm/PointerManager.hpp"
#include "script/vm/ScopeRecord.hpp"
#include "script/vm/StackManager.hpp"
#include "script/vm/StackTrace.hpp"

namespace Mivra {

using Vorn::String;

namespace {

constexpr const char NullReferenceMessage[] = "Attempted to access a member of a null handle";

[[noreturn]] void EndProcess(ExecutableState* state, Function* function) {
    FatalErrorEvent event;
    event.ErrorCode = FatalErrorEvent::HardStackLimit;
    event.State = state;
    event.CalledFunction = function;
    static const String eventName("FatalError");
    EventSend(state, eventName, &event);
    std::abort();
}

// Of two time-outs that have run out, whether the first ran out before the second: a bound that
// its host ended before any, otherwise the one over its limit by more, both having been charged
// the same time since.
bool RanOutBefore(const TimeoutRecord& first, const TimeoutRecord& second) {
    if (first.Limit == TimeoutRecord::EndedLimit || second.Limit == TimeoutRecord::EndedLimit)
        return second.Limit != TimeoutRecord::EndedLimit;
    return first.Elapsed - first.Limit > second.Elapsed - second.Limit;
}

// The Exception object that a new handle refers to, constructed in its zero-filled memory.
Exception* ConstructException(const Handle& handle) {
    void* object = handle.Dereference();
    return object != nullptr ? new (object) Exception() : nullptr;
}

}  // namespace

ExecutableState::ExecutableState() : Name("ExecutableState") {
    Frames.SetCapacity(PoolCapacity);
    frameRecords.SetCapacity(PoolCapacity);
    ScopePool.SetCapacity(PoolCapacity);
    HeapObjects = GetHandleManager(HeapManager::Id);
    StackObjects = GetHandleManager(StackManager::Id);
    GlobalPointers = GetHandleManager(PointerManager::Id);

    stack = static_cast<unsigned char*>(std::aligned_alloc(FrameAlignment, StackSize));
    filledEnd = stack;
    FillStackTo(StackFillStep);
    CallFrame* base = AcquireCallFrame();
    placeholder = new Function();
    base->CalledFunction = placeholder;
    base->StackBase = stack;
    base->StackTop = stack;
    Frames.PushBack(base);

    if (BoundType* exceptionType = Core::GetInstance().ExceptionType) {
        fallbackException = AllocateHeapMemory(exceptionType, 1);
        ConstructException(fallbackException);
    }
}

ExecutableState::~ExecutableState() {
    while (MivraEventDelegate* connection = ScriptConnections.Front()) delete connection;
    fallbackException.Delete();
    // Objects still waiting for their deferred destruction are released with the rest.
    deferredDestructions.Clear();
    // Stack objects that an exception left unbuilt may still be listed, by handles that their
    // manager, deleted below, reads as they go.
    UnbuiltNativeParts -= unbuiltStackObjects.Size();
    unbuiltStackObjects.Clear();
    if (auto* heap = static_cast<HeapManager*>(HeapObjects)) heap->ReleaseHeldObjects();
    std::free(stack);
    delete placeholder;
    ownedManagers.DeleteValuesAndClear();
    for (ScopeRecord* scope : ScopePool) delete scope;
    for (CallFrame* frame : frameRecords) delete frame;
    for (const auto& entry : PatchedNativeTables) std::free(entry.value);
}

HandleManager* ExecutableState::GetHandleManager(int32_t id) {
    if (HandleManager* owned = ownedManagers.FindValue(id, nullptr)) return owned;
    HandleManagerRegistry& registry = HandleManagerRegistry::GetInstance();
    if (HandleManager* shared = registry.FindShared(id)) return shared;
    HandleManagerRegistry::Factory factory = registry.FindFactory(id);
    if (factory == nullptr) return nullptr;
    HandleManager* made = factory(this);
    ownedManagers.Insert(id, made);
    return made;
}

// Frames lie one above the other from the stack's start, so the newest frame that starts at
// or below the address holds it.
void ExecutableState::InitializeStackHandle(Handle& handle, void* address, BoundType* type) {
    auto* at = static_cast<unsigned char*>(address);
    if (at < stack || at >= stack + StackSize) {
        handle.Flags &= ~Handle::HeapObject;
        handle.StoredType = type;
        handle.Manager = StackObjects;
        StackManager::BindToAddress(handle, address);
        return;
    }
    uint32_t depth = Frames.Size() - 1;
    while ((*Frames[depth])->StackBase > at) --depth;
    const CallFrame& frame = **Frames[depth];
    InitializeStackHandle(handle, frame, static_cast<int32_t>(at - frame.StackBase), type);
}

void ExecutableState::FillStackTo(size_t end) {
    const size_t steps = (end + StackFillStep - 1) / StackFillStep;
    unsigned char* newEnd = stack + std::min<size_t>(steps * StackFillStep, StackSize);
    if (newEnd <= filledEnd) return;
    std::memset(filledEnd, StackFill, static_cast<size_t>(newEnd - filledEnd));
    filledEnd = newEnd;
    BoundInLineFrames();
}

void ExecutableState::SetSoftStackLimit(uint32_t limit) {
    softStackLimit = limit;
    BoundInLineFrames();
}

// A frame ends a byte or more past the stack's start, so a soft limit of 0 bounds as one of 1.
void ExecutableState::BoundInLineFrames() {
    inLineEnd = std::min(filledEnd, stack + std::max(softStackLimit, 1u) - 1);
}

CallFrame* ExecutableState::PushFrameSlowly(Function* function) {
    if (FunctionRedirection.Count() != 0) function = Redirect(function);
    CallFrame* frame = PlaceFrame(AcquireCallFrame(), function);
    Frames.PushBack(frame);
    return frame;
}

Function* ExecutableState::Redirect(Function* function) const {
    return FunctionRedirection.FindValue(function, function);
}

int32_t ExecutableState::StackErrorStatus(size_t end, uint32_t frameCount, Function* function) {
    if (end >= size_t{softStackLimit} + HardStackMargin) EndProcess(this, function);
    if (frameCount >= 2 * RecursionLimit) return CallFrame::RecursionAtCeiling;
    return end >= softStackLimit ? CallFrame::StackOutOfSpace : CallFrame::RecursionTooDeep;
}

bool ExecutableState::EnterFrameChecked(CallFrame& frame, ExceptionReport& report) {
    if (frame.RaiseStackError(report)) {
        frame.Flags |= CallFrame::KeepReturn;
        return false;
    }
    frame.Report = &report;
    Function* function = frame.CalledFunction;
    if (function->This != nullptr &&
        reinterpret_cast<const Handle*>(frame.StackBase + function->FunctionType->ThisStackOffset)->IsNull()) {
        ThrowNullReferenceException(report, String("Attempted to call a member function on a null object"));
        frame.Flags |= CallFrame::KeepReturn;
        return false;
    }
    if (UnbuiltNativeParts != 0) {
        // The first call on an idle state finds every stack object gone: an exception may have
        // ended frames before the constructor of a stack object made in them ran.
        if (Frames.Size() == 2) ForgetUnbuiltStackObjects(nullptr);
        if (UnbuiltNativeParts != 0 && RefuseUnbuiltNativePart(frame, report)) {
            frame.Flags |= CallFrame::KeepReturn;
            return false;
        }
    }
    if (GetDebugEvents()) {
        // A frame that has not started shows the location of the function's first instruction.
        int32_t pc = frame.ProgramCounter;
        SendOpcodeEvent(frame, GlobalNames::EnterFunction(), pc == CallFrame::NotStarted ? 0 : pc);
    }
    frame.Flags |= CallFrame::Entered;
    return true;
}

// Script code may reach an object before its native part is built: from a base initializer's
// arguments, a field initializer or a script base's constructor that runs first. It may run its
// script members and hold it, but no native function may take it until the part is built: not
// as its this, whose part it would reach, nor carried by an argument (RefuseUnbuiltValue).
bool ExecutableState::RefuseUnbuiltNativePart(const CallFrame& frame, ExceptionReport& report) {
    const Function* function = frame.CalledFunction;
    const auto* owner = KindCast<BoundType>(function->Owner);
    if (owner == nullptr || !owner->IsNative) return false;
    const DelegateType* signature = function->FunctionType;
    if (function->This != nullptr && function->NativeConstructor == nullptr &&
        RefuseUnbuiltObject(*reinterpret_cast<const Handle*>(frame.StackBase + signature->ThisStackOffset), report))
        return true;
    for (const DelegateParameter& parameter : signature->Parameters)
        if (RefuseUnbuiltValue(parameter.ParameterType, frame.StackBase + parameter.StackOffset, report)) return true;
    return false;
}

// The ways by which script code hands an object to native code, each checked here:
// - an argument of a native function (RefuseUnbuiltNativePart), a thrown exception, and the
//   result of a function that native code called (Call::Invoke), as a property getter's result
//   that the native that called it goes on with: the value by its type, as follows;
// - a handle of a native class, AnyHandle among them (the sender of an event): its object, and
//   when the object binds delegate fields, the objects of those delegates, as a property
//   delegate (`@`) carries the object of its getter and setter. A handle of a script class is
//   only held (an element given to a function of a template's instance);
// - a delegate: its object, on which native code will call it or whose event handler it uses;
// - an any: the object it holds, of whatever class, as for a handle of a native class, or the
//   object of the delegate it holds.
// The elements of arrays and maps reach native code only so: their containers' functions hold
// them, and they are handed on as one of these values.
bool ExecutableState::RefuseUnbuiltValue(const Type* type, const void* value, ExceptionReport& report) {
    if (const auto* bound = KindCast<BoundType>(type)) {
        if (!bound->IsNative || !bound->IsNotValueType()) return false;
        const auto& handle = *static_cast<const Handle*>(value);
        return RefuseUnbuiltObject(handle, report) || RefuseUnbuiltDelegateFields(handle, report);
    }
    if (Type::IsDelegateType(type)) return RefuseUnbuiltObject(static_cast<const Delegate*>(value)->This, report);
    if (!Type::IsAnyType(type)) return false;
    const auto& any = *static_cast<const Any*>(value);
    const Type* held = any.GetStoredType();
    if (Type::IsDelegateType(held)) return RefuseUnbuiltObject(static_cast<const Delegate*>(any.GetData())->This, report);
    const auto* heldClass = KindCast<BoundType>(held);
    if (heldClass == nullptr || !heldClass->IsNotValueType()) return false;
    const auto& handle = *static_cast<const Handle*>(any.GetData());
    return RefuseUnbuiltObject(handle, report) || RefuseUnbuiltDelegateFields(handle, report);
}

// A handle to a value, a struct's or a vector's in a field or on the stack, hands over no native
// part: a method of the value runs on the value alone.
bool ExecutableState::RefuseUnbuiltObject(const Handle& handle, ExceptionReport& report) {
    if (handle.StoredType == nullptr || !handle.StoredType->IsNotValueType()) return false;
    void* object = handle.Dereference();
    if (object == nullptr || IsNativePartBuilt(handle, object)) return false;
    const BoundType* native = handle.StoredType;
    while (!native->IsNative) native = native->BaseType;
    ThrowException(report, String::Format("An object of type '%s' is used before the constructor of its native base '%s' has run",
                                          handle.StoredType->Name.Data(), native->Name.Data()));
    return true;
}

bool ExecutableState::RefuseUnbuiltDelegateFields(const Handle& handle, ExceptionReport& report) {
    const auto* object = static_cast<const unsigned char*>(handle.Dereference());
    if (object == nullptr) return false;
    for (const BoundType* type = handle.StoredType; type != nullptr; type = type->BaseType) {
        if (!type->IsNative) continue;
        for (const auto& entry : type->InstanceFields) {
            const Field& field = *entry.value;
            if (Type::IsDelegateType(field.PropertyType) &&
                RefuseUnbuiltObject(reinterpret_cast<const Delegate*>(object + field.Offset)->This, report))
                return true;
        }
    }
    return false;
}

bool ExecutableState::IsNativePartBuilt(const Handle& handle, const void* object) {
    if (handle.Manager->IsHeapManager()) return !HeapManager::IsNativePartPending(handle);
    if (handle.Manager != StackObjects || unbuiltStackObjects.Size() == 0) return true;
    ForgetUnbuiltStackObjects(nullptr);
    for (const Handle& unbuilt : unbuiltStackObjects)
        if (unbuilt.Dereference() == object) return false;
    return true;
}

void ExecutableState::NoteNativePartBuilt(const Handle& handle) {
    if (UnbuiltNativeParts == 0) [[likely]]
        return;
    if (handle.Manager != nullptr && handle.Manager->IsHeapManager())
        HeapManager::NoteNativePartBuilt(handle);
    else if (void* object = handle.Dereference())
        ForgetUnbuiltStackObjects(object);
}

// Entries whose frame has ended name no object any more.
void ExecutableState::ForgetUnbuiltStackObjects(const void* object) {
    for (uint32_t i = unbuiltStackObjects.Size(); i-- > 0;) {
        const void* named = unbuiltStackObjects[i]->Dereference();
        if (named != nullptr && named != object) continue;
        unbuiltStackObjects.Erase(i);
        --UnbuiltNativeParts;
    }
}

void ExecutableState::SendExitFunction(const CallFrame& frame) {
    SendOpcodeEvent(frame, GlobalNames::ExitFunction(), frame.ProgramCounter);
}

// The bound of a stop test goes with the call it bounds, whose code has ended: it has no last
// check, which would only raise once nothing is left to stop, in a native destructor too.
void ExecutableState::CloseTimeouts(CallFrame& frame) {
    for (; frame.TimeoutCount > 0; --frame.TimeoutCount) {
        ExceptionReport* report = frame.Report;
        if (report != nullptr && !report->HasPendingException() && !Timeouts.Back()->IsBound) CheckTimeout(*report);
        Timeouts.PopBack();
    }
}

void ExecutableState::CloseTimeoutsAndScopes(CallFrame& frame) {
    CloseTimeouts(frame);
    for (ScopeRecord* scope : frame.Scopes) scope->Cleanup();
    for (uint32_t inner = 1; inner < frame.Scopes.Size(); ++inner) ScopePool.PushBack(*frame.Scopes[inner]);
    frame.Scopes.Resize(1);
}

Handle ExecutableState::AllocateHeapMemory(BoundType* type, int32_t customFlags) {
    Handle handle;
    handle.StoredType = type;
    handle.Manager = HeapObjects;
    HeapObjects->Allocate(type, handle, customFlags);
    // A heap that is full or out of memory leaves the handle without manager; it is then null
    // throughout. One named result is returned in place, without a counted copy.
    if (handle.Manager == nullptr) handle.StoredType = nullptr;
    return handle;
}

Handle ExecutableState::AllocateHeapObject(BoundType* type, ExceptionReport& report, int32_t customFlags) {
    return AllocateAndInitialize(type, report, customFlags, false);
}

Handle ExecutableState::AllocateHeapObjectToConstruct(BoundType* type, ExceptionReport& report, int32_t customFlags) {
    return AllocateAndInitialize(type, report, customFlags, true);
}

Handle ExecutableState::AllocateAndInitialize(BoundType* type, ExceptionReport& report, int32_t customFlags,
                                              bool toConstruct) {
    Handle handle = AllocateHeapMemory(type, customFlags);
    if (handle.Manager == nullptr) {
        ThrowHeapExhausted(report, type);
        return handle;
    }
    if (toConstruct && type->HasNativePartToBuild()) static_cast<HeapManager*>(HeapObjects)->NoteNativePartPending(handle);
    RunPreConstructors(handle, report);
    return handle;
}

// The slots are all taken, or the system has no memory left for the object.
void ExecutableState::ThrowHeapExhausted(ExceptionReport& report, BoundType* type) {
    uint32_t count = static_cast<HeapManager*>(HeapObjects)->GetLiveCount();
    if (count >= HeapManager::SlotCount)
        ThrowException(report, String::Format("The script heap is full: it holds %u objects", count));
    else
        ThrowException(report, String::Format("Not enough memory for a new object of type '%s'", type->Name.Data()));
}

Handle ExecutableState::AllocateDefaultConstructedHeapObject(BoundType* type, ExceptionReport& report,
                                                             int32_t customFlags) {
    const Vorn::Array<Function*>* constructors = type->GetInheritedConstructors();
    if (constructors == nullptr || constructors->Size() == 0) {
        if (type->IsNative) return Handle();
        return AllocateHeapObject(type, report, customFlags);
    }
    Function* constructor = GetDefaultConstructor(constructors);
    if (constructor == nullptr) return Handle();
    Handle object = AllocateHeapObjectToConstruct(type, report, customFlags);
    if (report.HasPendingException()) return Handle();
    {
        Call call(constructor, this);
        call.SetHandle(-2, object);
        call.Invoke(report);
    }
    return report.HasPendingException() ? Handle() : object;
}

// The storage may have held an object of an earlier scope that was never built.
Handle ExecutableState::AllocateStackObject(void* address, BoundType* type, ExceptionReport& report) {
    std::memset(address, 0, static_cast<size_t>(type->Size));
    Handle handle;
    InitializeStackHandle(handle, address, type);
    if (UnbuiltNativeParts != 0) ForgetUnbuiltStackObjects(address);
    if (type->HasNativePartToBuild()) {
        unbuiltStackObjects.PushBack(handle);
        ++UnbuiltNativeParts;
    }
    RunPreConstructors(handle, report);
    return handle;
}

void ExecutableState::RunPreConstructors(Handle& handle, ExceptionReport& report) {
    for (BoundType* type = handle.StoredType; type != nullptr; type = type->BaseType) {
        Function* preConstructor = type->GetPreConstructor();
        if (preConstructor == nullptr) continue;
        Call call(preConstructor, this);
        call.BorrowThis(handle);
        call.Invoke(report);
        if (report.HasPendingException()) {
            handle = Handle();
            return;
        }
    }
}

// A destruction that runs here may defer others (a destructor that deletes a native component):
// those wait for the next call, so that one call always ends.
void ExecutableState::RunDeferredDestructions() {
    Vorn::Array<Handle> due;
    due.Swap(deferredDestructions);
    for (Handle& object : due) {
        HeapSlot* slot = object.LiveHeapSlot();
        if (slot == nullptr) continue;
        slot->Destroying = false;
        object.DestructAndDelete();
    }
}

// Time that passes while no time-out runs is never charged; PushTimeout and PushBound restart the
// measurement when the first one begins.
bool ExecutableState::ChargeTimeout(ExceptionReport& report) {
    int64_t elapsed = Timer.Update();
    Timer.ClearAccumulated();
    jumpsUntilCheck = JumpsPerClockReading;
    if (elapsed == 0 && !timeoutsToLookAt) return false;
    return ChargeTimeoutsAndRaise(report, elapsed);
}

// An ended bound stays ended, so that every later check of the code above it raises again.
bool ExecutableState::ChargeTimeoutsAndRaise(ExceptionReport& report, int64_t elapsed) {
    const TimeoutRecord* runOut = nullptr;
    for (uint32_t i = Timeouts.Size(); i-- > 0;) {
        TimeoutRecord* record = Timeouts[i];
        if (!record->IsBound) {
            if (TimeoutsLifted) record->Limit = TimeoutRecord::LiftedLimit;
        } else if (elapsed != 0 && record->Limit != TimeoutRecord::EndedLimit && record->Ends != nullptr && record->Ends()) {
            record->Limit = TimeoutRecord::EndedLimit;
        }
        record->Elapsed += elapsed;
        if (record->Elapsed > record->Limit && (runOut == nullptr || RanOutBefore(*record, *runOut))) runOut = record;
        if (record->IsBound) break;
    }
    timeoutsToLookAt = runOut != nullptr;
    if (runOut == nullptr) return false;
    jumpsUntilCheck = 1;
    if (runOut->Limit == TimeoutRecord::EndedLimit)
        ThrowException(report, String(StoppedByHostMessage));
    else
        ThrowException(report, String::Format("Exceeded the allowed execution time of %lld second(s). Use the timeout "
                                              "statement to increase allowed time",
                                              static_cast<long long>(runOut->Limit / 1000)));
    return true;
}

bool ExecutableState::PushTimeout(CallFrame& frame, int32_t seconds) {
    if (Timeouts.Size() == 0)
        Timer.Restart();
    else if (frame.Report != nullptr && CheckTimeout(*frame.Report))
        return true;
    TimeoutRecord* record = Timeouts.PushBack();
    record->Limit = static_cast<int64_t>(uint64_t{static_cast<uint32_t>(seconds)} * 1000u);
    ++frame.TimeoutCount;
    return false;
}

void ExecutableState::PushBound(int64_t limit, bool (*ends)()) {
    if (Timeouts.Size() == 0) Timer.Restart();
    TimeoutRecord* bound = Timeouts.PushBack();
    bound->Limit = limit;
    bound->IsBound = true;
    bound->Ends = ends;
}

void ExecutableState::PopBound() {
    Timeouts.PopBack();
    timeoutsToLookAt = true;
}

void ExecutableState::PushCallTimeouts(CallFrame& frame) {
    if (StopTest != nullptr) {
        PushBound(TimeoutRecord::LiftedLimit, StopTest);
        ++frame.TimeoutCount;
    }
    if (DefaultTimeout != 0) PushTimeout(frame, DefaultTimeout);
}

bool ExecutableState::PopTimeout(CallFrame& frame) {
    bool raised = false;
    if (frame.Report != nullptr && !frame.Report->HasPendingException()) raised = CheckTimeout(*frame.Report);
    Timeouts.PopBack();
    --frame.TimeoutCount;
    return raised;
}

void ExecutableState::ThrowException(ExceptionReport& report, const String& message) {
    Handle exception;
    if (BoundType* type = Core::GetInstance().ExceptionType) exception = AllocateHeapMemory(type, 0);
    Exception* object = ConstructException(exception);
    if (object == nullptr) {
        exception = fallbackException;
        object = static_cast<Exception*>(exception.Dereference());
    }
    if (object != nullptr) object->Message = message;
    ThrowException(report, exception);
}

void ExecutableState::ThrowException(ExceptionReport& report, const Handle& exception) {
    auto* object = static_cast<Exception*>(exception.Dereference());
    if (object != nullptr) {
        object->Trace.Entries.Clear();
        GetStackTrace(object->Trace);
        ExceptionEvent event;
        event.State = this;
        event.RaisedException = object;
        static const String eventName("UnhandledException");
        EventSend(this, eventName, &event);
    }
    report.Add(exception, object);
}

void ExecutableState::ThrowNullReferenceException(ExceptionReport& report) {
    ThrowException(report, String(NullReferenceMessage));
}

void ExecutableState::ThrowNullReferenceException(ExceptionReport& report, const String& detail) {
    ThrowException(report, String::Format("%s: %s", NullReferenceMessage, detail.Data()));
}

void ExecutableState::GetStackTrace(StackTrace& trace) const {
    for (uint32_t i = 1; i < Frames.Size(); ++i) {
        const CallFrame& frame = **Frames[i];
        bool newest = i + 1 == Frames.Size();
        if (frame.ProgramCounter == CallFrame::NotStarted && !(newest && trace.Entries.Size() == 0)) continue;
        StackTraceEntry* entry = trace.Entries.PushBack();
        Function* function = frame.CalledFunction;
        entry->CalledFunction = function;
        if (frame.ProgramCounter >= 0) {
            if (std::optional<CodeLocation> location = function->GetCodeLocation(frame.ProgramCounter))
                entry->Location = *location;
            continue;
        }
        CodeLocation& location = entry->Location;
        String libraryName = function->SourceLibrary != nullptr ? function->SourceLibrary->Name : String();
        location.Origin = libraryName;
        location.LibraryName = libraryName;
        location.ClassName = function->Owner != nullptr ? function->Owner->GetTypeName() : String();
        location.FunctionName = function->Name;
        location.IsNative = true;
    }
}

}  // namespace Mivra
