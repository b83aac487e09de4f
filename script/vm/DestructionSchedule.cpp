#include "script/vm/DestructionSchedule.hpp"

namespace Mivra {

HeapSlot* DestructionSchedule::TakePutOff() {
    if (putOff.Size() == 0) return nullptr;
    HeapSlot* slot = *putOff.Back();
    putOff.PopBack();
    return slot;
}

// The lists are needed only by long chains and by destructors that make objects, so they keep no
// memory between destructions.
void DestructionSchedule::Finish() {
    for (const MadeObject& made : madeInDestructions)
        if (made.Slot->UniqueId == made.UniqueId) made.Slot->DestructionDepth = 0;
    madeInDestructions.Deallocate();
    putOff.Deallocate();
}

}  // namespace Mivra
