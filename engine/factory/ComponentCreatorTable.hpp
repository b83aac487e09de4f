#pragma once

#include "engine/factory/ComponentCreator.hpp"

#include <array>
#include <memory>

// One name of the factory's creator table and the creator it registers.
struct ComponentCreatorRow {
    const char* name;
    // Makes the creator.
    std::unique_ptr<ComponentCreator> (*make)(const char* name);
};

// Every component name that ".data" files may give, in registration order.
extern const std::array<ComponentCreatorRow, 23> ComponentCreatorRows;
