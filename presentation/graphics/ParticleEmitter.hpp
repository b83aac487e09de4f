#pragma once

#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec3.hpp"
#include "presentation/graphics/EmitterSettings.hpp"
#include "presentation/graphics/Particle.hpp"

#include <memory>
#include <vector>

namespace Platform {
class GraphicsDevice;
class Texture;
class VertexBuffer;
}  // namespace Platform

// Component type 3: sprays small textured quads. It keeps a fixed pool of particles, wakes one
// per started millisecond while it may emit, moves each with a constant acceleration, fades its
// colour and scale over its life, and draws each as a two-triangle strip with its own blend
// settings. Emitters made by the factory live in blocks of pool 3, follow their owner entity or
// stay at a position, and advance only when the graphics system draws them.
class ParticleEmitter : public IComponent {
public:
    // The class's script type, defined with its binding.
    Mivra::BoundType* GetDerivedType() const override;

    // Plain settings, an empty pool; the device is the factory's.
    explicit ParticleEmitter(IEntity* owner);
    // A copy of the template that follows the owner; it becomes the owner's emitter shortcut.
    ParticleEmitter(IEntity* owner, const ParticleEmitter& source);
    // A copy of the template that stays at position.
    ParticleEmitter(const Vec3& position, const ParticleEmitter& source);
    // A template without owner, to be filled from an emitter file.
    ParticleEmitter();
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;
    // Leaves the graphics system's and the factory's emitter lists and frees the texture.
    ~ParticleEmitter() override;

    // Loads the texture (none when the file cannot be read: the particles are then drawn in
    // their colour alone), makes the shared vertex buffer when it does not exist yet, and gives
    // an emitter with an owner a pool of dead particles. True.
    bool Initialize() override;
    // Reads every key of the ".data" node that is present; the others keep their values.
    void Serialize(DynamicElement* element, DataNode* node) override;
    // Only records the frame time; the particles advance while they are drawn.
    void Update(float dt) override;
    // Stops the emitter and takes it out of the factory's list.
    void Release() override;

    // Advances the live particles by the recorded frame time and draws them, wakes new ones,
    // and ages the emitter's lifespan. Nothing while inactive.
    void UpdateAndDraw(Platform::GraphicsDevice& target);

    // Stops following the owner and emits from where the owner is now.
    void DetachFromOwner();

    // Releases the vertex buffer that every emitter shares.
    static void ReleaseSharedBuffer();

    const std::vector<Particle>& GetParticles() const { return particles; }
    int32_t GetLiveCount() const { return liveCount; }
    const Platform::Texture* GetTexture() const { return texture.get(); }

    EmitterSettings settings;
    // The origin of an emitter without owner.
    Vec3 position;
    // Seconds the emitter has run, counted while its lifespan is not 0.
    float currentLifespan = 0.0f;
    // Only an active emitter is drawn and advanced; the factory destroys an inactive one.
    bool Active = true;

private:
    // Copies everything but the pool, the texture and the running state from source.
    void CopyFrom(const ParticleEmitter& source);
    // A pool of the settings' particle count, every particle dead.
    void ResetPool();
    // The owner transform's local translation, else the position, moved by the offsets.
    Vec3 Origin() const;
    // Sends the particle from origin by the emit type, with its own lifetime and spin drawn
    // from the settings' ranges; it stays dead.
    void EmitParticle(Particle& particle, const Vec3& origin) const;
    // Moves the particle by the frame time; one past the nominal lifetime is sent anew.
    void Advance(Particle& particle, const Vec3& origin);
    void DrawParticle(Platform::GraphicsDevice& target, const Particle& particle) const;
    // Wakes one dead particle per started millisecond of the frame time.
    void EmitNewParticles(const Vec3& origin);
    void SetDrawStates(Platform::GraphicsDevice& target) const;
    void AgeLifespan();

    std::vector<Particle> particles;
    Platform::GraphicsDevice* device;
    std::unique_ptr<Platform::Texture> texture;
    int32_t liveCount = 0;
    // The last dt given to Update; 0 until then.
    float frameTime = 0.0f;
};
