#pragma once

#include "support/Array.hpp"

namespace Mivra {

// Appends a pointer to an array of pointers: the common case, with room, in line and without
// the checks that PushBack makes for a value that lies inside the array.
template <typename T>
inline void AppendPointer(Vorn::Array<T*>& pointers, T* pointer) {
    uint32_t count = pointers.Size();
    if (count == pointers.Capacity()) [[unlikely]] {
        pointers.PushBack(pointer);
        return;
    }
    pointers.SetCount(count + 1);
    *pointers.Back() = pointer;
}

class Any;
class Delegate;
class Handle;

// The counted values that one open scope of a frame registered: slots on the script stack that
// the scope releases when it ends. Records are recycled through the state's scope pool.
class ScopeRecord {
public:
    // Releases every registered handle, then the this handle of every registered delegate, then
    // the value of every registered Any, each in the order registered, leaving each slot null or
    // empty, then forgets the slots (the arrays keep their storage for the record's next use).
    void Cleanup() {
        if ((Anys.Size() | Handles.Size() | Delegates.Size()) != 0) ReleaseSlots();
    }

    Vorn::Array<Any*> Anys;
    Vorn::Array<Handle*> Handles;
    Vorn::Array<Delegate*> Delegates;

private:
    void ReleaseSlots();
    [[gnu::noinline]] void ReleaseAnys();
};

}  // namespace Mivra
