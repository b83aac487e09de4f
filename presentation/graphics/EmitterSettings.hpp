#pragma once

#include "engine/objects/Vec4.hpp"

#include <cstdint>
#include <string>

// What a particle emitter takes over from the template it is made from: how many particles it
// keeps, how it sends, moves, colours and blends them, and for how long it runs. Ranges are
// given by two values in either order.
struct EmitterSettings {
    // Particles emit from a single point, over a rectangle or over a disc. Any other value emits
    // like a point; DotEmit particles also never move, age or die.
    enum EmitType : int32_t { PointEmit = 0, RectangleEmit = 1, DotEmit = 2, CircleEmit = 3 };

    // The most particles an emitter keeps.
    static constexpr int32_t MaxParticleCount = 1500;

    int32_t particleCount = 0;
    // Red, green, blue and alpha on 0-1; the colour runs from start to end over a particle's life.
    Vec4 startColour{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 endColour{1.0f, 1.0f, 1.0f, 1.0f};
    float scale = 0.5f;
    float endScale = 0.5f;
    // Stored and passed on; the motion does not use it.
    float gravity = 0.0f;
    // Seconds the emitter runs; 0 runs until it is removed.
    float lifespan = 0.0f;
    // Read from template files and kept; nothing uses it, and copies do not take it.
    float startDelay = 0.0f;
    // Direction range in degrees, speed range in units per second, acceleration range along the
    // direction in units per second squared.
    float angle1 = 0.0f;
    float angle2 = 360.0f;
    float speed1 = 1.0f;
    float speed2 = 0.0f;
    float acceleration1 = -1.0f;
    float acceleration2 = 5.0f;
    // Added to the origin.
    float xOffset = 0.0f;
    float yOffset = 0.0f;
    // Alpha blending while the particles are drawn.
    bool blendColours = true;
    // Whether blendType is applied; otherwise the device adds.
    bool useBlendingOperation = true;
    int32_t emitType = CircleEmit;
    // A device blend operation (1 adds) and the source and destination blend factors.
    int32_t blendType = 1;
    int32_t sourceFactor = 3;
    int32_t destinationFactor = 9;
    // At the end of the lifespan the emitter stops at once; otherwise when its last particle dies.
    bool killImmediately = true;
    // Spin range in radians per second: spin plus or minus the variance.
    float spin = 0.0f;
    float spinVariance = 0.0f;
    // A particle dies at the nominal lifetime; its own lifetime, which paces its colour and
    // scale, is drawn within plus or minus the variance.
    float particleLifetime = 1.0f;
    float lifetimeVariance = 0.2f;
    // The rectangle and the disc particles start in.
    float width = 1.0f;
    float height = 1.0f;
    float radius = 1.0f;
    // A file under "Assets\\Textures\\".
    std::string textureName = "Unit_Square.png";
};
