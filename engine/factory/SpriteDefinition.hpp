#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/Texture.hpp"

// One sprite-sheet animation of the asset registry, read from a sprite definition file; the
// sprites made from it share its texture. A member missing from the file leaves its default.
struct SpriteDefinition {
    std::string stateName;
    std::string texturePath;
    std::string textureName;
    // Null when the image could not be loaded; sprites made from the definition share it.
    std::unique_ptr<Platform::Texture> texture;
    int32_t firstFrame = 0;
    int32_t lastFrame = 0;
    int32_t frameCount = 1;
    float secondsPerFrame = 0;
};
