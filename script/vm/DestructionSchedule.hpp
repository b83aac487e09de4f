#pragma once

#include <cstdint>

#include "script/vm/HeapSlot.hpp"
#include "support/Array.hpp"

namespace Mivra {

class HeapManager;

// When the objects of one heap are destroyed, and how deep a destruction runs.
//
// The release steps of an object can release the last reference to another object, whose
// destruction then runs inside the first one's, and so on along a chain of objects. Up to
// MaxNested destructions run so, one inside another; one that would start deeper is put off
// and runs after the outermost has ended, so a chain of any length is destroyed with no more
// native stack than that. Below that depth every destruction runs at once, as it always did.
//
// A destructor that releases another object (say by unlinking the next object of a list) runs
// that object's destructor one call deeper, and so does the destructor of a container, inside
// whose call its elements are released. The destruction of an object that the destruction under
// way did not make, or the destructions it runs, is therefore also put off when its destructor
// would start half the recursion limit deep or deeper: an object made before the outermost
// destruction began, or one made by an enclosing destruction, as the nodes of a list that a
// destructor builds and lets go. It runs, like the others put off, as deep as the outermost one
// did. So every destructor of a list of any length runs, and none of them deeper than the
// outermost or than half the recursion limit. Objects that the destruction under way makes
// itself nest without that limit, up to the refusal below.
//
// Memory is freed in the order that nested destructions free it, the deepest object first. Once
// a destruction has been put off, the objects destroyed from then on (and those whose
// destructions were under way) are held unfreed until the end, and then freed chain piece by
// piece from the last piece put off, each piece in the order its destructions ended. Freeing a
// long chain from its top down would hand the top of the C heap back to the system again and
// again, at the cost of a system call each time.
//
// An object made while a destruction runs (by a destructor, or by what one calls) is one
// destruction deeper than the object whose destruction made it, until the outermost destruction
// and those it put off have ended; after that it is an object like any other. A destructor that
// keeps making the next object to destroy thus makes each one deeper, and the heap refuses the
// script destructors of an object as deep as twice the recursion limit, the ceiling that no chain
// of calls passes either.
class DestructionSchedule {
public:
    static constexpr uint32_t MaxNested = 128;

    // Whether no destruction is under way.
    bool IsIdle() const { return nested == 0; }
    // Whether the destruction of the object of the slot may start inside those under way, given
    // whether the state's call chain is shorter than half its recursion limit; otherwise it is
    // put off. An object that the innermost destruction, or one that it ran, made is as deep as
    // the objects it makes now or deeper.
    bool HasRoomFor(const HeapSlot& slot, bool framesBelowHalfLimit) const {
        return nested < MaxNested && (slot.DestructionDepth >= newObjectDepth || framesBelowHalfLimit);
    }
    // Puts the destruction of the object of the slot off; the slot is marked Destroying.
    void PutOff(HeapSlot* slot);
    // Whether the outermost destruction, just ended, leaves anything to do: destructions put off,
    // frees held, or objects made meanwhile.
    bool HasWorkLeft() const { return holdsFrees || madeInDestructions.Capacity() != 0; }
    // The last destruction put off and not yet run, taken off the list; null when none is left.
    // It begins the next piece of the chain.
    HeapSlot* TakePutOff();

    // Whether a destroyed object is to be held unfreed until Finish, rather than freed at once.
    bool HoldsFrees() const { return holdsFrees; }
    void HoldFree(HeapSlot* slot);

    // Brackets the release steps of the object of the slot; Begin returns what End takes.
    uint16_t Begin(const HeapSlot& slot) {
        ++nested;
        uint16_t outerDepth = newObjectDepth;
        newObjectDepth = slot.DestructionDepth == UINT16_MAX ? UINT16_MAX : slot.DestructionDepth + 1;
        return outerDepth;
    }
    void End(uint16_t outerDepth) {
        newObjectDepth = outerDepth;
        --nested;
    }

    // The depth of destruction of an object made now: 0 unless a destruction is under way.
    uint16_t NewObjectDepth() const { return newObjectDepth; }
    // Keeps the object of the slot, made just now at a depth other than 0, for Finish.
    void NoteMadeInDestruction(HeapSlot& slot);
    // Called when the outermost destruction and those it put off have ended: the objects that
    // they made and that are still alive are as deep as any other from now on, and the objects
    // held unfreed are freed.
    void Finish(HeapManager& heap);

private:
    struct MadeObject {
        HeapSlot* Slot;
        uint64_t UniqueId;
    };

    // Destructions under way, one inside another.
    uint32_t nested = 0;
    // The depth that an object made now gets.
    uint16_t newObjectDepth = 0;
    Vorn::Array<HeapSlot*> putOff;
    Vorn::Array<MadeObject> madeInDestructions;
    // Set by the first destruction put off, until Finish.
    bool holdsFrees = false;
    // The objects destroyed and not yet freed, in the order their destructions ended, and where
    // in that list each piece of the chain after the first begins.
    Vorn::Array<HeapSlot*> heldFrees;
    Vorn::Array<uint32_t> pieceStarts;
};

}  // namespace Mivra
