#pragma once

#include "engine/ComponentCreator.hpp"

#include <array>
#include <memory>

// One name of the factory's creator table and the creator it registers.
struct ComponentCreatorRow {
    const char* name;
    // Makes the creator; null while the named component class is not part of the game, and
    // the name is then only recognised.
    std::unique_ptr<ComponentCreator> (*make)(const char* name);
};

// Every component name that ".data" files may give, in registration order.
extern const std::array<ComponentCreatorRow, 23> ComponentCreatorRows;
