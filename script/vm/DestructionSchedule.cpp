#include "script/vm/DestructionSchedule.hpp"

#include <cstdint>

namespace Mivra {

HeapSlot* DestructionSchedule::TakePutOff() {
    if (putOff.Size() == 0) return nullptr;
    HeapSlot* slot = *putOff.Back();
    putOff.PopBack();
    return slot;
}

uint16_t DestructionSchedule::Begin(const HeapSlot& slot) {
    ++nested;
    uint16_t outerDepth = newObjectDepth;
    newObjectDepth = slot.DestructionDepth == UINT16_MAX ? UINT16_MAX : slot.DestructionDepth + 1;
    return outerDepth;
}

void DestructionSchedule::End(uint16_t outerDepth) {
    newObjectDepth = outerDepth;
    --nested;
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
