#include "engine/objects/EntityActions.hpp"

#include <utility>

void EntityActionSlot::Own(std::unique_ptr<EntityActions> sequence) {
    current = sequence.get();
    owned = std::move(sequence);
}

void EntityActionSlot::Release() {
    current = nullptr;
    owned.reset();
}
