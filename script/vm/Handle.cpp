#include "script/vm/Handle.hpp"

#include <new>

#include "script/types/BoundType.hpp"
#include "script/types/Function.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/HandleManager.hpp"
#include "script/vm/HeapManager.hpp"
#include "script/vm/LiveObjects.hpp"
#include "script/vm/NativeTeardown.hpp"

namespace Mivra {

Handle& Handle::AssignThenRelease(const Handle& other) {
    if (this == &other) return *this;
    Handle replaced(*this, TakeOver);
    new (this) Handle(other);
    return *this;
}

void Handle::ReleaseThroughManager() {
    if (DereferenceThroughManager() == nullptr) return;
    if (Manager->ReleaseReference(*this) == 0) DestructAndDelete();
}

void* Handle::DereferenceThroughManager() const {
    void* object = Manager->HandleToObject(*this);
    return object != nullptr ? static_cast<unsigned char*>(object) + Offset : nullptr;
}

bool Handle::operator==(const Handle& other) const {
    void* object = Dereference();
    void* otherObject = other.Dereference();
    if (object == nullptr || otherObject == nullptr) return object == otherObject;
    if (Manager == other.Manager) return Manager->IsEqual(*this, other, object, otherObject);
    return object == otherObject;
}

bool Handle::Delete() {
    if (Dereference() == nullptr) return true;
    if (Offset != 0) return false;
    // A destructor that deletes its own object leaves it to the destruction under way.
    if (Manager->IsHeapManager() && LiveHeapSlot()->Destroying) return true;
    Handle doomed(*this);
    if (!Manager->CanDelete(doomed)) return false;
    *this = Handle();
    doomed.DestructAndDelete();
    return true;
}

void Handle::DestructAndDelete() {
    if (Manager == nullptr) return;
    Flags |= NotCounted;
    void* object = Dereference();
    if (object == nullptr || !Manager->IsHeapManager()) {
        if (ExecutableState* state = Manager->GetOwner()) {
            bool built = NativePartBuilt(*this, object, *state);
            RunReleaseSteps(*this, object, state, built ? RunScriptDestructors : SkipScriptDestructors, built);
            if (!built) state->ForgetUnbuiltStackObjects(object);
        }
        Manager->Delete(*this);
        return;
    }
    // The slot stays marked until the object is freed, so a release or delete that happens
    // meanwhile does not destroy the object a second time.
    HeapSlot* slot = LiveHeapSlot();
    if (slot->Destroying) return;
    slot->Destroying = true;
    auto& heap = *static_cast<HeapManager*>(Manager);
    // While the host tears native objects down, no script code may run: the object waits.
    ExecutableState* state = heap.GetOwner();
    if (state != nullptr && NativeTeardown::InProgress() && state->ScriptDestructorsRun) {
        state->DeferDestruction(heap.WholeObject(*slot));
        return;
    }
    DestructionSchedule& schedule = heap.Destructions;
    bool outermost = schedule.IsIdle();
    if (!outermost &&
        !schedule.HasRoomFor(*slot, state == nullptr || state->Frames.Size() < state->RecursionLimit / 2)) {
        schedule.PutOff(slot);
        return;
    }
    DestroyHeapObject(heap, *slot);
    if (!outermost || !schedule.HasWorkLeft()) [[likely]]
        return;
    while (HeapSlot* putOff = schedule.TakePutOff()) DestroyHeapObject(heap, *putOff);
    schedule.Finish(heap);
}

// A handle into a member of a heap object can hold the object's last reference; the object is
// destroyed as what it was allocated as, from its start.
void Handle::DestroyHeapObject(HeapManager& heap, HeapSlot& slot) {
    Handle whole = heap.WholeObject(slot);
    if (ExecutableState* state = heap.GetOwner()) {
        void* object = slot.Object();
        bool built = NativePartBuilt(whole, object, *state);
        ScriptDestructors destructors = built ? RunScriptDestructors : SkipScriptDestructors;
        if (slot.DestructionDepth != 0 && slot.DestructionDepth >= 2 * state->RecursionLimit &&
            destructors == RunScriptDestructors)
            destructors = RefuseScriptDestructors;
        uint16_t outerDepth = heap.Destructions.Begin(slot);
        RunReleaseSteps(whole, object, state, destructors, built);
        heap.Destructions.End(outerDepth);
    }
    if (heap.Destructions.HoldsFrees()) [[unlikely]]
        heap.Destructions.HoldFree(&slot);
    else
        heap.Delete(whole);
}

// An object made for a constructor call counts as unbuilt with its state until a bound
// constructor has run on it. Elsewhere a native part of a type that lists its objects is listed
// from the end of its construction on; one that is not was never built, the object's
// construction having failed before it was.
bool Handle::NativePartBuilt(const Handle& whole, const void* object, ExecutableState& state) {
    if ((whole.Flags & HeapObject) != 0 || whole.Manager->IsHeapManager()) return !HeapManager::IsNativePartPending(whole);
    const BoundType* type = whole.StoredType;
    if (type != nullptr && !type->IsNative && type->ListsObjects() && LiveObjects::SerialOf(object) == 0) return false;
    return state.IsNativePartBuilt(whole, object);
}

void Handle::ReleaseContents() const {
    if (ExecutableState* state = Manager->GetOwner()) {
        void* object = Dereference();
        RunReleaseSteps(*this, object, state, SkipScriptDestructors, NativePartBuilt(*this, object, *state));
    }
}

// A refusal raises its error once, for the most derived script destructor; the others are left out.
void Handle::RunReleaseSteps(const Handle& whole, void* object, ExecutableState* state, ScriptDestructors destructors,
                             bool nativePartBuilt) {
    for (BoundType* type = whole.StoredType; type != nullptr; type = type->BaseType) {
        if (type->IsNative && !nativePartBuilt) break;
        Function* destructor = type->GetDestructor();
        if (destructor != nullptr &&
            (type->IsNative || (destructors != SkipScriptDestructors && state->ScriptDestructorsRun))) {
            bool refused = destructors == RefuseScriptDestructors && !type->IsNative;
            RunDestructor(destructor, whole, state, type->IsNative, refused);
            if (refused) destructors = SkipScriptDestructors;
        }
        if (type->FieldReleaseHook != nullptr) type->FieldReleaseHook(type, object);
        if (type->IsNative) break;
    }
}

// The handle is not counted, and the call borrows it for its this. A native destructor runs however deep the calls are: it frees
// what the object holds outside the script heap and unhooks the object from the host, and
// refusing it would raise an exception whose own destruction calls a native destructor again.
// What the destructor raises is discarded while its frame still stands (its time-outs closed,
// unchecked as after any exception): the destructor of such an exception, which may throw in
// turn, then runs one call deeper, so that a chain of them ends at the recursion limit. A
// refused script destructor raises the recursion error instead of running.
void Handle::RunDestructor(Function* destructor, const Handle& object, ExecutableState* state, bool native,
                           bool refused) {
    ExceptionReport report;
    Call call(destructor, state);
    if (native)
        call.GetFrame()->ErrorStatus = CallFrame::NoStackError;
    else if (refused)
        call.GetFrame()->ErrorStatus = CallFrame::RecursionAtCeiling;
    call.BorrowThis(object);
    call.Invoke(report);
    if (report.HasPendingException()) {
        state->CloseTimeouts(*call.GetFrame());
        report.Discard();
    }
}

}  // namespace Mivra
