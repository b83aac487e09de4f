#include "script/vm/DestructionSchedule.hpp"

#include "script/vm/HeapManager.hpp"

namespace Mivra {

// The rare paths are kept out of line, off the paths of every allocation and release.
void DestructionSchedule::PutOff(HeapSlot* slot) {
    putOff.PushBack(slot);
    holdsFrees = true;
}

// From now on handles read the object as gone, as after a free at once: nothing stores into it
// after its release steps.
void DestructionSchedule::HoldFree(HeapSlot* slot) {
    slot->UniqueId = HeapSlot::NoObject;
    heldFrees.PushBack(slot);
}

void DestructionSchedule::NoteMadeInDestruction(HeapSlot& slot) { madeInDestructions.PushBack({&slot, slot.UniqueId}); }

HeapSlot* DestructionSchedule::TakePutOff() {
    if (putOff.Size() == 0) return nullptr;
    HeapSlot* slot = *putOff.Back();
    putOff.PopBack();
    pieceStarts.PushBack(heldFrees.Size());
    return slot;
}

// The lists are needed only by long chains and by destructors that make objects, so they keep no
// memory between destructions.
void DestructionSchedule::Finish(HeapManager& heap) {
    for (const MadeObject& made : madeInDestructions)
        if (made.Slot->UniqueId == made.UniqueId) made.Slot->DestructionDepth = 0;
    madeInDestructions.Deallocate();
    putOff.Deallocate();

    uint32_t pieceEnd = heldFrees.Size();
    for (uint32_t piece = pieceStarts.Size() + 1; piece-- > 0;) {
        uint32_t pieceStart = piece == 0 ? 0 : *pieceStarts[piece - 1];
        for (uint32_t index = pieceStart; index < pieceEnd; ++index) heap.Free(**heldFrees[index]);
        pieceEnd = pieceStart;
    }
    heldFrees.Deallocate();
    pieceStarts.Deallocate();
    holdsFrees = false;
}

}  // namespace Mivra
