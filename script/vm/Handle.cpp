#include "script/vm/Handle.hpp"

#include <new>

#include "script/types/BoundType.hpp"
#include "script/types/Function.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/HandleManager.hpp"
#include "script/vm/HeapManager.hpp"

namespace Mivra {

Handle& Handle::operator=(const Handle& other) {
    if (this == &other) return *this;
    Release();
    StoredType = other.StoredType;
    Manager = other.Manager;
    Offset = other.Offset;
    Flags = other.Flags;
    std::memcpy(Data, other.Data, sizeof(Data));
    AddReference();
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
    Handle doomed(*this);
    if (!Manager->CanDelete(doomed)) return false;
    *this = Handle();
    doomed.DestructAndDelete();
    return true;
}

void Handle::DestructAndDelete() {
    if (Manager == nullptr) return;
    Flags |= NotCounted;
    BoundType* type = StoredType;
    void* object = Dereference();
    // A handle into a member of a heap object can hold the object's last reference; the
    // object is then released as what it was allocated as, from its start.
    Handle whole(*this);
    if (object != nullptr && Manager->IsHeapManager()) {
        object = Manager->HandleToObject(*this);
        type = HeapManager::GetBlockType(object);
        whole.StoredType = type;
        whole.Offset = 0;
    }
    ExecutableState* state = Manager->GetOwner();
    if (state != nullptr) {
        for (; type != nullptr; type = type->BaseType) {
            if (Function* destructor = type->GetDestructor()) RunDestructor(destructor, whole, state);
            if (type->FieldReleaseHook != nullptr) type->FieldReleaseHook(type, object);
            if (type->IsNative) break;
        }
    }
    Manager->Delete(*this);
}

// The handle is not counted, so neither storing it in the this slot nor the call's release
// of that slot touches the count. What the destructor raises is discarded.
void Handle::RunDestructor(Function* destructor, const Handle& object, ExecutableState* state) {
    ExceptionReport report;
    Call call(destructor, state);
    new (call.GetArgumentPointer(Call::ThisIndex, sizeof(Handle), object.StoredType, 0, 1)) Handle(object);
    call.Invoke(report);
}

}  // namespace Mivra
