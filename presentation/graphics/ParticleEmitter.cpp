/*
 * Simulates a pool of particles and draws each one as a textured quad. Update only stores the
 * frame time. UpdateAndDraw does the rest in a fixed order: it sets the blend states, advances and
 * draws the live particles, wakes dead ones, puts back the states sprites rely on and ages the
 * emitter. The emitters share one vertex buffer that Initialize creates and DrawParticle recolours
 * before each draw, so nothing is drawn before the first Initialize. liveCount must change
 * together with the alive flags, because it decides when an expired emitter may stop.
 */
#include "presentation/graphics/ParticleEmitter.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/data/DataNode.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "platform/graphics/GraphicsDevice.hpp"
#include "platform/os/Random.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/NumberConversion.hpp"
#include "presentation/graphics/TextureModulation.hpp"
#include "presentation/graphics/TextureFile.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr const char* TextureFolder = "Assets\\Textures\\";
constexpr float Pi = std::numbers::pi_v<float>;
// Slack for the comparisons of lifetimes and lifespans, in seconds, and of the two scales.
constexpr float Epsilon = 0.001f;
constexpr float MillisecondsPerSecond = 1000.0f;
// ".data" colours give red, green and blue on 0-255.
constexpr float ChannelMaximum = 255.0f;
constexpr uint32_t StripPrimitiveCount = 2;

// The quad every particle is drawn on, as a triangle strip.
std::unique_ptr<Platform::VertexBuffer> sharedBuffer;

Platform::GraphicsDevice* FactoryDevice() { return FactoryAccess::Instance != nullptr ? FactoryAccess::Instance->GetDevice() : nullptr; }

// rand() on 0-1.
float UnitRandom() { return static_cast<float>(Platform::rand()) / static_cast<float>(Platform::RandMax); }

// A value between p and q, in either order.
float Random(float p, float q) {
    // Sorting also covers a negative variance: a lifetime of 2 with variance -0.5 asks for 2.5 to
    // 1.5 and still gives a value from 1.5 to 2.5.
    const float low = std::min(p, q);
    const float high = std::max(p, q);
    return low + UnitRandom() * (high - low);
}

float DegreesToRadians(float degrees) { return degrees * (1.0f / 180.0f) * Pi; }

// x, y, z and w hold red, green, blue and alpha; the packed form has alpha in the top byte, then
// red, green and blue.
Platform::Colour PackColour(const Vec4& colour) {
    return ChannelToByte(colour.w) << 24 | ChannelToByte(colour.x) << 16 | ChannelToByte(colour.y) << 8 | ChannelToByte(colour.z);
}

// The fraction is not clamped, so a value above 1 runs past the end value.
float Lerp(float from, float to, float fraction) { return from + (to - from) * fraction; }

bool SameColour(const Vec4& a, const Vec4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// The corners run from -1 to 1, so the quad is two units wide at scale 1. u grows with y and v
// with x, which shows the picture turned a quarter anticlockwise. The colour is only a first
// value, since DrawParticle overwrites it.
void CreateSharedBuffer(Platform::Colour colour) {
    sharedBuffer = std::make_unique<Platform::VertexBuffer>(4 * sizeof(Platform::TexturedVertex), Platform::TexturedVertexFormat);
    auto* strip = static_cast<Platform::TexturedVertex*>(sharedBuffer->Lock());
    strip[0] = {-1, 1, 0, colour, 1.0f, 0.0f};
    strip[1] = {-1, -1, 0, colour, 0.0f, 0.0f};
    strip[2] = {1, 1, 0, colour, 1.0f, 1.0f};
    strip[3] = {1, -1, 0, colour, 0.0f, 1.0f};
    sharedBuffer->Unlock();
}

// The ".data" keys that set one setting each, with the kind they are read as.
using SettingField = std::variant<int32_t EmitterSettings::*, float EmitterSettings::*, bool EmitterSettings::*, std::string EmitterSettings::*>;

// The type of the member pointer held in the variant selects the GetChild overload, so adding a
// plain setting takes only a new row in the table.
struct DataKey {
    const char* key;
    SettingField field;
};

const DataKey DataKeys[] = {
    {"particle_count", &EmitterSettings::particleCount},
    {"texture_name", &EmitterSettings::textureName},
    {"scale", &EmitterSettings::scale},
    {"end_scale", &EmitterSettings::endScale},
    {"gravity", &EmitterSettings::gravity},
    {"PE_lifespan", &EmitterSettings::lifespan},
    {"angle_1", &EmitterSettings::angle1},
    {"angle_2", &EmitterSettings::angle2},
    {"speed_1", &EmitterSettings::speed1},
    {"speed_2", &EmitterSettings::speed2},
    {"acceleration_1", &EmitterSettings::acceleration1},
    {"acceleration_2", &EmitterSettings::acceleration2},
    {"x_diff_from_owner", &EmitterSettings::xOffset},
    {"y_diff_from_owner", &EmitterSettings::yOffset},
    {"blend_colors", &EmitterSettings::blendColours},
    {"use_blending_operation", &EmitterSettings::useBlendingOperation},
    {"emit_type", &EmitterSettings::emitType},
    {"blend_type", &EmitterSettings::blendType},
    {"kill_pe_immediately", &EmitterSettings::killImmediately},
    {"spin", &EmitterSettings::spin},
    {"spin_variance", &EmitterSettings::spinVariance},
    {"particle_lifetime", &EmitterSettings::particleLifetime},
    {"lifetime_invariant", &EmitterSettings::lifetimeVariance},
    {"height", &EmitterSettings::height},
    {"width", &EmitterSettings::width},
    {"radius", &EmitterSettings::radius},
    {"source_factor", &EmitterSettings::sourceFactor},
    {"dest_factor", &EmitterSettings::destinationFactor},
};

// A colour given as at least four numbers: red, green and blue on 0-255, alpha on 0-1. Fewer
// numbers leave the colour as it is.
void ReadColour(DataNode* first, const char* key, Vec4& colour) {
    const DataNode* node = DataNode::FindChild(first, key);
    if (node == nullptr || node->GetFloats().size() < 4) {
        return;
    }
    const std::vector<float>& numbers = node->GetFloats();
    // Alpha is not divided: 255, 128, 0, 0.5 becomes about 1, 0.502, 0, 0.5.
    colour = {numbers[0] / ChannelMaximum, numbers[1] / ChannelMaximum, numbers[2] / ChannelMaximum, numbers[3]};
}

}  // namespace

// The other constructors delegate to this one. The device is looked up once, here, and it is the
// one Initialize later passes to the texture loader.
ParticleEmitter::ParticleEmitter(IEntity* owner)
    : IComponent(ComponentType::ParticleEmitter, owner, "component", true), device(FactoryDevice()) {}

// The owner must not be null. A shortcut it already had is overwritten, and that emitter is left
// as it is. The texture is not copied, so the copy needs its own Initialize.
ParticleEmitter::ParticleEmitter(IEntity* owner, const ParticleEmitter& source) : ParticleEmitter(owner) {
    CopyFrom(source);
    owner->particleEmitter = this;
}

// Initialize does not rebuild the pool of an emitter without owner, so the one CopyFrom makes here
// is the one it runs with.
ParticleEmitter::ParticleEmitter(const Vec3& position, const ParticleEmitter& source) : ParticleEmitter(nullptr) {
    this->position = position;
    CopyFrom(source);
}

ParticleEmitter::ParticleEmitter() : ParticleEmitter(nullptr) {}

ParticleEmitter::~ParticleEmitter() {
    // Whoever destroys an emitter, nothing may reach it afterwards.
    if (GraphicsManager::Instance != nullptr) {
        GraphicsManager::Instance->RemoveParticleEmitter(this);
    }
    if (FactoryAccess::Instance != nullptr) {
        FactoryAccess::Instance->RemoveParticleEmitter(this);
    }
    // The shortcut may have passed to another emitter of the same owner; that one must stay.
    if (GetOwner() != nullptr && GetOwner()->particleEmitter == this) {
        GetOwner()->particleEmitter = nullptr;
    }
}

void ParticleEmitter::CopyFrom(const ParticleEmitter& source) {
    settings = source.settings;
    settings.startDelay = EmitterSettings{}.startDelay;
    // Has to follow the copying of the settings, because the pool is sized from them.
    ResetPool();
}

bool ParticleEmitter::Initialize() {
    // A second Initialize (".data" emitters get one from the factory and one from their owner)
    // replaces the texture it loaded first.
    texture = LoadTextureFile(device, TextureFolder + settings.textureName);
    // The first emitter to get here makes the buffer for all; later ones reuse it.
    if (sharedBuffer == nullptr) {
        CreateSharedBuffer(PackColour(settings.startColour));
    }
    // Picks up a particle count read by Serialize after construction. It also kills the particles
    // that are alive at a repeated call.
    if (GetOwner() != nullptr) {
        ResetPool();
    }
    return true;
}

void ParticleEmitter::Serialize(DynamicElement*, DataNode* node) {
    for (const DataKey& key : DataKeys) {
        // The lambda is compiled once for each field type, and settings.*field is the setting
        // itself, which GetChild fills in place. A new particle count does not resize the pool
        // until ResetPool runs.
        std::visit([&](auto field) { DataNode::GetChild(node, key.key, settings.*field); }, key.field);
    }
    ReadColour(node, "my_color", settings.startColour);
    ReadColour(node, "my_color_end", settings.endColour);
    // These two belong to the emitter and not to its settings, so the table cannot hold them. A
    // lifespan given here starts the emitter part of the way through its run.
    DataNode::GetChild(node, "current_PE_lifespan", currentLifespan);
    DataNode::GetChild(node, "Active", Active);
}

// UpdateAndDraw uses this value without clearing it, so two draws after one Update move the
// particles twice.
void ParticleEmitter::Update(float dt) { frameTime = dt; }

void ParticleEmitter::Release() {
    // Leaving the graphics system's list is left to the destructor; until then this flag makes
    // UpdateAndDraw return at once.
    Active = false;
    if (FactoryAccess::Instance != nullptr) {
        FactoryAccess::Instance->RemoveParticleEmitter(this);
    }
}

void ParticleEmitter::DetachFromOwner() {
    IEntity* owner = GetOwner();
    if (owner == nullptr) {
        return;
    }
    // Taken before the owner is dropped, since Origin falls back on it afterwards. The offsets are
    // left out because Origin adds them: an owner at x 10 with offset 2 emits at 12 before and
    // after.
    position = owner->GetTransform()->Translation;
    if (owner->particleEmitter == this) {
        owner->particleEmitter = nullptr;
    }
    SetOwner(nullptr);
}

// Until an Initialize makes a new buffer, particles still advance but DrawParticle returns without
// drawing.
void ParticleEmitter::ReleaseSharedBuffer() { sharedBuffer.reset(); }

void ParticleEmitter::ResetPool() {
    // Clamping comes before the cast to size_t, where a negative count would turn into a huge one.
    // The clamped count is written back to the settings.
    settings.particleCount = std::clamp(settings.particleCount, 0, EmitterSettings::MaxParticleCount);
    particles.assign(static_cast<size_t>(settings.particleCount), Particle{});
    liveCount = 0;
}

Vec3 ParticleEmitter::Origin() const {
    const Transform* transform = GetOwner() != nullptr ? GetOwner()->GetTransform() : nullptr;
    Vec3 origin = transform != nullptr ? transform->Translation : position;
    origin.x += settings.xOffset;
    origin.y += settings.yOffset;
    return origin;
}

// Velocity and acceleration share one angle, so the path is a straight line and a negative
// acceleration slows the particle down. The alive flag is left to the caller.
void ParticleEmitter::EmitParticle(Particle& particle, const Vec3& origin) const {
    particle.lifetime = Random(settings.particleLifetime - settings.lifetimeVariance, settings.particleLifetime + settings.lifetimeVariance);
    particle.spin = Random(settings.spin - settings.spinVariance, settings.spin + settings.spinVariance);
    particle.age = 0.0f;
    particle.rotation = 0.0f;
    const float speed = Random(settings.speed1, settings.speed2);
    const float acceleration = Random(settings.acceleration1, settings.acceleration2);

    Vec3 start = origin;
    float angle = settings.angle1;
    switch (settings.emitType) {
    case EmitterSettings::RectangleEmit:
        // The origin is the centre of the rectangle: a width of 10 moves x by -5 to 5. Here and on
        // the disc, the flight angle is angle1 alone.
        start.x += Random(-settings.width / 2.0f, settings.width / 2.0f);
        start.y += Random(-settings.height / 2.0f, settings.height / 2.0f);
        break;
    case EmitterSettings::CircleEmit: {
        // This direction only places the particle on the disc; it does not steer its flight.
        const float direction = UnitRandom() * 2.0f * Pi;
        // Two draws folded back at the rim spread the particles evenly over the disc.
        float distance = UnitRandom() * settings.radius + UnitRandom() * settings.radius;
        if (distance > settings.radius) {
            // With radius 10, draws of 8 and 6 add up to 14 and fold back to 6.
            distance = 2.0f * settings.radius - distance;
        }
        start.x += std::cos(direction) * distance;
        start.y += std::sin(direction) * distance;
        break;
    }
    default:
        // Any other emit type starts exactly at the origin and spreads between the two angles.
        angle = Random(settings.angle1, settings.angle2);
        break;
    }
    const float radians = DegreesToRadians(angle);
    particle.position = start;
    // At 90 degrees and speed 3 this is about (0, 3, 0). z is 0, so a particle keeps the depth of
    // its origin.
    particle.velocity = {std::cos(radians) * speed, std::sin(radians) * speed, 0.0f};
    particle.acceleration = {std::cos(radians) * acceleration, std::sin(radians) * acceleration, 0.0f};
}

void ParticleEmitter::UpdateAndDraw(Platform::GraphicsDevice& target) {
    if (!Active) {
        return;
    }
    SetDrawStates(target);
    // Worked out once, so the particles sent in this call share one origin even if the owner moves
    // between frames.
    const Vec3 origin = Origin();
    for (Particle& particle : particles) {
        if (particle.alive) {
            // A particle that dies here is drawn once more, already sent anew.
            Advance(particle, origin);
            DrawParticle(target, particle);
        }
    }
    // A lifespan of 0 emits without end. Emission comes after the drawing loop, so a particle
    // woken now is first seen at the next call, after one step of movement.
    if (settings.lifespan == 0.0f || settings.lifespan - currentLifespan > Epsilon) {
        EmitNewParticles(origin);
    }

    // What the sprites drawn next expect.
    target.SetTextureStageState(Platform::TextureStageState::AlphaArgument1, Platform::ArgumentTexture);
    target.SetTextureStageState(Platform::TextureStageState::AlphaOperation, Platform::OperationSelectArgument1);
    target.SetRenderState(Platform::RenderState::SourceBlend, Platform::BlendSourceAlpha);
    target.SetRenderState(Platform::RenderState::DestinationBlend, Platform::BlendInverseSourceAlpha);
    target.SetRenderState(Platform::RenderState::BlendOperation, Platform::BlendOperationAdd);
    target.SetRenderState(Platform::RenderState::CullMode, Platform::CullNone);
    target.SetRenderState(Platform::RenderState::AlphaBlendEnable, 1);

    // Comes last, so that the emission test above used the time run before this frame.
    AgeLifespan();
}

void ParticleEmitter::SetDrawStates(Platform::GraphicsDevice& target) const {
    target.SetRenderState(Platform::RenderState::AlphaBlendEnable, settings.blendColours ? 1 : 0);
    target.SetRenderState(Platform::RenderState::ZEnable, 0);
    target.SetRenderState(Platform::RenderState::ZWriteEnable, 0);
    // The factors and the blend operation go to the device as the numbers given in the settings,
    // so the data must use the device's own values.
    target.SetRenderState(Platform::RenderState::SourceBlend, static_cast<uint32_t>(settings.sourceFactor));
    target.SetRenderState(Platform::RenderState::DestinationBlend, static_cast<uint32_t>(settings.destinationFactor));
    // Without the emitter's own operation the device adds.
    target.SetRenderState(Platform::RenderState::BlendOperation,
                          settings.useBlendingOperation ? static_cast<uint32_t>(settings.blendType) : Platform::BlendOperationAdd);
    target.SetVertexFormat(Platform::TexturedVertexFormat);
}

void ParticleEmitter::Advance(Particle& particle, const Vec3& origin) {
    // Dot particles neither age nor move, so they never die here. Once one is awake, AgeLifespan
    // can stop the emitter only through killImmediately.
    if (settings.emitType == EmitterSettings::DotEmit) {
        return;
    }
    particle.age += frameTime;
    // Death follows the emitter's nominal lifetime, not the particle's own.
    if (settings.particleLifetime - particle.age <= Epsilon) {
        EmitParticle(particle, origin);
        // The slot is free again at once, and EmitNewParticles may wake it later in the same call.
        particle.alive = false;
        --liveCount;
        return;
    }
    // Velocity changes before position and the new velocity is used: at speed 10 with acceleration
    // -10, a step of 0.1 s gives speed 9 and a move of 0.9.
    particle.velocity.x += particle.acceleration.x * frameTime;
    particle.velocity.y += particle.acceleration.y * frameTime;
    particle.velocity.z += particle.acceleration.z * frameTime;
    particle.position.x += particle.velocity.x * frameTime;
    particle.position.y += particle.velocity.y * frameTime;
    particle.position.z += particle.velocity.z * frameTime;
    particle.rotation += particle.spin * frameTime;
}

void ParticleEmitter::DrawParticle(Platform::GraphicsDevice& target, const Particle& particle) const {
    if (sharedBuffer == nullptr) {
        return;
    }
    // A particle whose own lifetime is not positive is at its end at once.
    const float fraction = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
    // The fraction passes 1 when the particle's own lifetime is below the nominal one: own 1.5,
    // nominal 2 and age 1.8 give 1.2, and a scale going from 1 to 3 is then 3.4.
    const float scale =
        std::fabs(settings.endScale - settings.scale) <= Epsilon ? settings.scale : Lerp(settings.scale, settings.endScale, fraction);
    // Scaling and turning come before the move, so the quad spins about its own centre; moved
    // first, it would swing around the world's origin.
    Platform::Matrix world = Platform::MatrixMultiply(Platform::MatrixScaling(scale, scale, scale), Platform::MatrixRotationZ(particle.rotation));
    world = Platform::MatrixMultiply(world, Platform::MatrixTranslation(particle.position.x, particle.position.y, particle.position.z));
    target.SetTransform(Platform::TransformState::World, world);

    const Vec4& start = settings.startColour;
    const Vec4& end = settings.endColour;
    const Vec4 colour = SameColour(start, end) ? start
                                               : Vec4{Lerp(start.x, end.x, fraction), Lerp(start.y, end.y, fraction),
                                                      Lerp(start.z, end.z, fraction), Lerp(start.w, end.w, fraction)};
    const Platform::Colour packed = PackColour(colour);
    // Only the colours change; positions and texture coordinates stay as CreateSharedBuffer wrote
    // them. The buffer is shared, so this has to be done before each draw.
    auto* strip = static_cast<Platform::TexturedVertex*>(sharedBuffer->Lock());
    for (int corner = 0; corner < 4; ++corner) {
        strip[corner].colour = packed;
    }
    sharedBuffer->Unlock();
    target.SetStreamSource(sharedBuffer.get(), sizeof(Platform::TexturedVertex));
    if (texture != nullptr) {
        SetTextureModulatesVertexColour(target);
    }
    // A null texture is set as well, so that the texture of an earlier draw is not used for this
    // particle.
    target.SetTexture(texture.get());
    target.DrawPrimitive(Platform::PrimitiveType::TriangleStrip, 0, StripPrimitiveCount);
}

void ParticleEmitter::EmitNewParticles(const Vec3& origin) {
    // Written as a negation so that a frame time that is not a number returns too, as does the 0
    // before the first Update.
    if (!(frameTime > 0.0f)) {
        return;
    }
    // One attempt per started millisecond; attempts beyond the pool's size could wake nothing.
    const float milliseconds = std::ceil(frameTime * MillisecondsPerSecond);
    // A frame of 0.0167 s gives 17 attempts, or 10 with a pool of 10. Comparing as floats first
    // keeps a very long frame from overflowing the cast.
    const size_t attempts = milliseconds < static_cast<float>(particles.size()) ? static_cast<size_t>(milliseconds) : particles.size();
    // The particles woken here stay alive through the loop, so each search starts past the last.
    size_t next = 0;
    for (size_t attempt = 0; attempt < attempts; ++attempt) {
        while (next < particles.size() && particles[next].alive) {
            ++next;
        }
        // The pool is full, so further attempts could find nothing. next never goes back, which
        // makes the whole loop a single pass over the pool.
        if (next == particles.size()) {
            return;
        }
        EmitParticle(particles[next], origin);
        particles[next].alive = true;
        ++liveCount;
    }
}

void ParticleEmitter::AgeLifespan() {
    if (settings.lifespan == 0.0f) {
        return;
    }
    currentLifespan += frameTime;
    // Without killImmediately the emitter waits for its last particle: a lifespan of 5 with a
    // particle lifetime of 2 ends at about 7 seconds. Emission has stopped by then, because
    // UpdateAndDraw tests the same remaining time.
    if (settings.lifespan - currentLifespan <= Epsilon && (settings.killImmediately || liveCount == 0)) {
        Active = false;
    }
}
