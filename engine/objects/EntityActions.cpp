#include "engine/objects/EntityActions.hpp"

#include <utility>

void EntityActionSlot::Own(std::unique_ptr<EntityActions> sequence) {
    current = sequence.get();
    owned.push_back(std::move(sequence));
}

void EntityActionSlot::Release() {
    current = nullptr;
    owned.clear();
}
