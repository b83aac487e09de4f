#include "engine/objects/EntityActions.hpp"

#include <utility>

void EntityActionSlot::Own(std::unique_ptr<EntityActions> sequence) {
    if (closed) {
        return;
    }
    current = sequence.get();
    owned = std::move(sequence);
}

void EntityActionSlot::Use(EntityActions* sequence) {
    if (!closed) {
        current = sequence;
    }
}

void EntityActionSlot::Close() {
    closed = true;
    current = nullptr;
}

void EntityActionSlot::Release() {
    current = nullptr;
    // Taken out first: deleting a sequence releases what its steps hold, which may run script
    // destructors that reach this slot.
    const std::unique_ptr<EntityActions> released = std::move(owned);
}
