#pragma once

#include "engine/IComponent.hpp"
#include "engine/Vec3.hpp"

namespace Platform {
class GraphicsDevice;
}

// Component type 3: sprays particles. So far only what the graphics system calls: it has no
// particles yet.
class ParticleEmitter : public IComponent {
public:
    explicit ParticleEmitter(IEntity* owner);

    // Advances the particles by the frame time that Update recorded and draws them.
    void UpdateAndDraw(Platform::GraphicsDevice&) {}
    // Releases the vertex buffer that every emitter shares.
    static void ReleaseSharedBuffer() {}

    // Only an active emitter is drawn.
    bool Active = false;
    // Where particles start when the emitter has no owner.
    Vec3 Position;
};
