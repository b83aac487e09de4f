/*
 * Drives particle emitters frame by frame against a recording device and checks both the
 * particles' own numbers and the draws they cause. A test adjusts the plain settings, has an
 * emitter built from them as a template, and runs passes with a chosen time step. Each pass
 * advances and draws the particles that are awake before it wakes new ones, so a particle first
 * shows up in the pass after its waking; most of the expected counts and ages rest on that order.
 * Random numbers come from a seed set before each test, which keeps the runs repeatable.
 */
#include "GraphicsTestSupport.hpp"

#include "platform/os/Random.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace Platform;

// 16.67 ms, not a whole number of milliseconds, so a count by started milliseconds gives 17 where
// rounding down would give 16.
constexpr float Frame = 1.0f / 60.0f;

// A point emitter whose ranges are single values, so that nothing it does depends on rand().
EmitterSettings StraightSettings() {
    EmitterSettings settings;
    // With a pool of one, the tests can read slot 0 and draw 0 without searching.
    settings.particleCount = 1;
    settings.emitType = EmitterSettings::PointEmit;
    settings.angle1 = 0.0f;
    settings.angle2 = 0.0f;
    settings.speed1 = 2.0f;
    settings.speed2 = 2.0f;
    settings.acceleration1 = 1.0f;
    settings.acceleration2 = 1.0f;
    // With no variance, a particle's own lifetime equals this nominal one; the two part only in
    // the test that sets a variance.
    settings.particleLifetime = 1.0f;
    settings.lifetimeVariance = 0.0f;
    settings.spin = 0.5f;
    settings.startColour = {1.0f, 0.0f, 0.0f, 1.0f};
    // Start and end differ in red, blue and alpha, so a mix-up of channels shows in the packed
    // colour.
    settings.endColour = {0.0f, 0.0f, 1.0f, 0.0f};
    settings.scale = 1.0f;
    settings.endScale = 3.0f;
    return settings;
}

class ParticleEmitterTest : public GraphicsObjectsTest {
protected:
    void SetUp() override {
        GraphicsObjectsTest::SetUp();
        // Waking a particle draws random numbers, so a fixed seed gives the tests with real ranges
        // the same particles on each run.
        Platform::srand(7);
    }

    // A running copy of a template with these settings, placed at position.
    static std::unique_ptr<ParticleEmitter> EmitterAt(const EmitterSettings& settings, Vec3 position = {10.0f, 20.0f, 0.0f}) {
        // The template dies when this function returns, so the emitter handed back has to live on
        // its own settings.
        ParticleEmitter source;
        source.settings = settings;
        auto emitter = std::make_unique<ParticleEmitter>(position, source);
        emitter->Initialize();
        return emitter;
    }

    // One frame of the emitter as the graphics system runs it: the time is recorded, then the
    // particles are advanced and drawn. The draws of the frame are kept until the next pass.
    const std::vector<DrawRecord>& Pass(ParticleEmitter& emitter, float dt) {
        // Presenting comes first so that the frame being recorded holds this pass's draws alone;
        // without it the draw counts would add up over the passes.
        device.Present();
        emitter.Update(dt);
        emitter.UpdateAndDraw(device);
        return device.CurrentFrame().draws;
    }

    // Counts the alive flags themselves, as a check on the count that the emitter keeps.
    static size_t LiveParticles(const ParticleEmitter& emitter) {
        size_t live = 0;
        for (const Particle& particle : emitter.GetParticles()) {
            live += particle.alive ? 1 : 0;
        }
        return live;
    }

    RecordingDevice device{PresentParameters{}};
};

TEST_F(ParticleEmitterTest, PointParticleMovesFadesAndGrowsOverItsLifeAndRestartsAtTheOrigin) {
    auto emitter = EmitterAt(StraightSettings());

    // The particle woken in a frame is first drawn in the next one.
    EXPECT_TRUE(Pass(*emitter, 0.25f).empty());
    ASSERT_EQ(emitter->GetLiveCount(), 1);

    const std::vector<DrawRecord>& draws = Pass(*emitter, 0.25f);
    ASSERT_EQ(draws.size(), 1u);
    // The reference stays on slot 0, which the particle keeps when it is sent anew, so the same
    // name reads the restarted particle at the end of the test.
    const Particle& particle = emitter->GetParticles()[0];
    // Velocity 2 + 1 x 0.25, then position 2.25 x 0.25; spin 0.5 x 0.25.
    EXPECT_FLOAT_EQ(particle.position.x, 10.5625f);
    EXPECT_FLOAT_EQ(particle.position.y, 20.0f);
    EXPECT_FLOAT_EQ(particle.velocity.x, 2.25f);
    EXPECT_FLOAT_EQ(particle.rotation, 0.125f);
    // A quarter of its life: scale 1.5, red and alpha 0.75, blue 0.25.
    const Matrix& world = draws[0].world;
    EXPECT_FLOAT_EQ(world.m[0][0], 1.5f * std::cos(0.125f));
    EXPECT_FLOAT_EQ(world.m[0][1], 1.5f * std::sin(0.125f));
    EXPECT_FLOAT_EQ(world.m[3][0], 10.5625f);
    EXPECT_FLOAT_EQ(world.m[3][1], 20.0f);
    for (uint32_t corner = 0; corner < 4; ++corner) {
        // Alpha is the top byte, then red, green and blue: 0.75 x 255 = 191.25 gives BF and 0.25 x
        // 255 = 63.75 rounds up to 40.
        EXPECT_EQ(device.CurrentFrame().TexturedVertexOf(draws[0], corner).colour, 0xBFBF0040u);
    }

    // These two passes bring the age from 0.25 to 0.75; the next one reaches the lifetime of 1.
    Pass(*emitter, 0.25f);
    Pass(*emitter, 0.25f);
    // At the nominal lifetime the particle dies, is drawn once more sent anew from the origin,
    // and its slot is woken again by the same pass.
    const std::vector<DrawRecord>& last = Pass(*emitter, 0.25f);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_FLOAT_EQ(last[0].world.m[3][0], 10.0f);
    EXPECT_FLOAT_EQ(last[0].world.m[0][0], 1.0f);
    EXPECT_EQ(device.CurrentFrame().TexturedVertexOf(last[0], 0).colour, 0xFFFF0000u);
    EXPECT_EQ(emitter->GetLiveCount(), 1);
    EXPECT_FLOAT_EQ(particle.age, 0.0f);
}

TEST_F(ParticleEmitterTest, OneParticleWakesPerStartedMillisecondWhileDeadOnesRemain) {
    const struct {
        float dt;
        // 0.5 ms counts as one started millisecond, and 50 ms would wake 50 but the pool has 40. A
        // zero or negative step wakes none.
        int32_t woken;
    } cases[] = {{0.0f, 0}, {-0.5f, 0}, {0.0005f, 1}, {0.016f, 16}, {Frame, 17}, {0.05f, 40}};
    for (const auto& test : cases) {
        EmitterSettings settings = StraightSettings();
        settings.particleCount = 40;
        auto emitter = EmitterAt(settings);
        Pass(*emitter, test.dt);
        EXPECT_EQ(emitter->GetLiveCount(), test.woken) << test.dt;
        EXPECT_EQ(LiveParticles(*emitter), static_cast<size_t>(test.woken)) << test.dt;
    }

    EmitterSettings settings = StraightSettings();
    settings.particleCount = 40;
    auto emitter = EmitterAt(settings);
    Pass(*emitter, Frame);
    EXPECT_EQ(Pass(*emitter, Frame).size(), 17u) << "one strip per live particle";
    // The third pass draws the 17 + 17 woken by the first two, then finds only 6 dead slots left
    // to wake. Three frames are far shorter than the lifetime of 1 s, so no slot is freed
    // meanwhile.
    EXPECT_EQ(Pass(*emitter, Frame).size(), 34u);
    EXPECT_EQ(emitter->GetLiveCount(), 40) << "the pool is full";
}

TEST_F(ParticleEmitterTest, ColourAndScaleFollowTheParticlesOwnLifetimeWhileDeathFollowsTheNominalOne) {
    EmitterSettings settings = StraightSettings();
    settings.lifetimeVariance = 0.5f;
    settings.startColour = {1.0f, 1.0f, 1.0f, 1.0f};
    settings.endColour = {0.0f, 0.0f, 0.0f, 0.0f};
    settings.scale = 1.0f;
    settings.endScale = 0.0f;
    settings.spin = 0.0f;
    // The own lifetime is the first number drawn: 0.5 + rand() / 32767.
    Platform::srand(11);
    // Reads the number ahead of the emitter; seeding again below lets the emitter draw the same
    // one. This holds only while no other random number is drawn before the lifetime.
    const float ownLifetime = 0.5f + static_cast<float>(Platform::rand()) / 32767.0f;
    // The step of 0.9 below must pass the own lifetime yet stay under the nominal 1, or the test
    // would not tell the two apart.
    ASSERT_LT(ownLifetime, 0.9f);
    Platform::srand(11);
    auto emitter = EmitterAt(settings);
    Pass(*emitter, 0.001f);
    ASSERT_FLOAT_EQ(emitter->GetParticles()[0].lifetime, ownLifetime);

    const std::vector<DrawRecord>& draws = Pass(*emitter, 0.9f);
    ASSERT_EQ(draws.size(), 1u) << "still alive past its own lifetime";
    const float age = 0.9f;  // a particle woken in a pass is first advanced in the next
    EXPECT_EQ(device.CurrentFrame().TexturedVertexOf(draws[0], 0).colour, 0x00000000u) << "clamped past the end colour";
    // The scale is not clamped as the colour is: an own lifetime of 0.6 would give 1 - 0.9 / 0.6 =
    // -0.5.
    EXPECT_FLOAT_EQ(draws[0].world.m[0][0], 1.0f - age / ownLifetime) << "past the end scale";
}

TEST_F(ParticleEmitterTest, ParticleWithoutOwnLifetimeIsDrawnAtItsEnd) {
    EmitterSettings settings = StraightSettings();
    // With no variance either, the own lifetime is 0 and age / lifetime has no usable value. The
    // particle must then take the end values: scale 3, and blue with alpha 0.
    settings.particleLifetime = 0.0f;
    auto emitter = EmitterAt(settings);
    Pass(*emitter, 0.1f);
    const std::vector<DrawRecord>& draws = Pass(*emitter, 0.1f);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].world.m[0][0], 3.0f);
    EXPECT_EQ(device.CurrentFrame().TexturedVertexOf(draws[0], 0).colour, 0x000000FFu);
}

TEST_F(ParticleEmitterTest, LifespanEndsTheEmitterAtOnceOrWhenItsLastParticleDies) {
    const struct {
        float lifespan;
        bool killImmediately;
        // Passes last 0.5 s, so a lifespan of 2 runs out in pass 4. Particles woken in pass 1
        // reach the lifetime of 1 in pass 3, are woken again there and die for good in pass 5,
        // which is when the gentler ending comes.
        int inactiveAfterPass;  // 0: still running after ten passes
    } cases[] = {{0.0f, true, 0}, {0.0f, false, 0}, {2.0f, true, 4}, {2.0f, false, 5}};
    for (const auto& test : cases) {
        EmitterSettings settings = StraightSettings();
        settings.particleCount = 5;
        settings.lifespan = test.lifespan;
        settings.killImmediately = test.killImmediately;
        auto emitter = EmitterAt(settings);
        int inactiveAfter = 0;
        for (int pass = 1; pass <= 10 && inactiveAfter == 0; ++pass) {
            // Catches the pass in which Active turns false; the loop stops there, so the check
            // below meets pass 4 and, without the immediate kill, pass 5.
            const bool drawnBefore = emitter->Active;
            Pass(*emitter, 0.5f);
            if (drawnBefore && !emitter->Active) {
                inactiveAfter = pass;
            }
            // No particle wakes once the lifespan has run out.
            if (test.lifespan != 0.0f && emitter->currentLifespan >= test.lifespan) {
                EXPECT_EQ(emitter->GetLiveCount(), pass == 4 ? 5 : 0) << pass;
            }
        }
        EXPECT_EQ(inactiveAfter, test.inactiveAfterPass) << test.lifespan << " " << test.killImmediately;
    }
    // An inactive emitter neither advances nor draws.
    EmitterSettings settings = StraightSettings();
    // The lifespan runs out in the first pass, before a particle has woken, so the emitter ends at
    // once whatever killImmediately holds.
    settings.lifespan = 0.5f;
    auto emitter = EmitterAt(settings);
    Pass(*emitter, 0.5f);
    ASSERT_FALSE(emitter->Active);
    EXPECT_TRUE(Pass(*emitter, 0.5f).empty());
    // A running emitter would have reached 1.0 after the second pass.
    EXPECT_FLOAT_EQ(emitter->currentLifespan, 0.5f);
}

TEST_F(ParticleEmitterTest, RectangleAndCircleSendAlongTheFirstAngleWhilePointsSpreadOverTheRange) {
    const struct {
        // 7 is none of the named types and must behave like a point.
        int32_t emitType;
        bool spreadsDirection;
    } cases[] = {{EmitterSettings::RectangleEmit, false}, {EmitterSettings::CircleEmit, false}, {EmitterSettings::PointEmit, true}, {7, true}};
    for (const auto& test : cases) {
        EmitterSettings settings = StraightSettings();
        settings.particleCount = 30;
        settings.emitType = test.emitType;
        settings.angle1 = 90.0f;
        settings.angle2 = 180.0f;
        settings.speed1 = 1.0f;
        settings.speed2 = 1.0f;
        settings.width = 4.0f;
        settings.height = 2.0f;
        settings.radius = 3.0f;
        auto emitter = EmitterAt(settings, {0.0f, 0.0f, 0.0f});
        // Long enough to wake the whole pool of 30, which matters because the loop below looks at
        // each slot without asking whether it is alive. New particles are not advanced in this
        // pass, so their positions are still those of their birth.
        Pass(*emitter, 0.03f);
        bool spread = false;
        for (const Particle& particle : emitter->GetParticles()) {
            const float angle = std::atan2(particle.velocity.y, particle.velocity.x) * 180.0f / 3.14159265f;
            EXPECT_GE(angle, 89.99f) << test.emitType;
            EXPECT_LE(angle, 180.01f) << test.emitType;
            // One particle more than a degree off the first angle is enough to count as spread.
            spread = spread || std::fabs(angle - 90.0f) > 1.0f;
            const Vec3& at = particle.position;
            if (test.emitType == EmitterSettings::RectangleEmit) {
                // The shapes are centred on the emitter: a width of 4 reaches 2 to each side and a
                // height of 2 reaches 1.
                EXPECT_LE(std::fabs(at.x), 2.0f);
                EXPECT_LE(std::fabs(at.y), 1.0f);
            } else if (test.emitType == EmitterSettings::CircleEmit) {
                EXPECT_LE(std::hypot(at.x, at.y), 3.0001f);
            } else {
                EXPECT_EQ(at.x, 0.0f);
                EXPECT_EQ(at.y, 0.0f);
            }
        }
        EXPECT_EQ(spread, test.spreadsDirection) << test.emitType;
    }
}

TEST_F(ParticleEmitterTest, DotParticlesStayWhereTheyWereBornAndNeverDie) {
    EmitterSettings settings = StraightSettings();
    settings.emitType = EmitterSettings::DotEmit;
    auto emitter = EmitterAt(settings);
    // Five seconds in all, well past the lifetime of 1; with its speed of 2 an ordinary particle
    // would have moved, aged and restarted.
    for (int pass = 0; pass < 10; ++pass) {
        Pass(*emitter, 0.5f);
    }
    const Particle& particle = emitter->GetParticles()[0];
    EXPECT_TRUE(particle.alive);
    EXPECT_FLOAT_EQ(particle.age, 0.0f);
    EXPECT_FLOAT_EQ(particle.position.x, 10.0f);
}

TEST_F(ParticleEmitterTest, EachParticleIsOneStripDrawnWithTheEmittersBlendingThenTheSpriteStatesReturn) {
    EmitterSettings settings = StraightSettings();
    settings.particleCount = 2;
    settings.blendColours = false;
    settings.sourceFactor = BlendOne;
    settings.destinationFactor = BlendInverseSourceColour;
    settings.blendType = BlendOperationSubtract;
    auto emitter = EmitterAt(settings);
    // Two started milliseconds wake both particles; the following pass draws them.
    Pass(*emitter, 0.002f);
    const std::vector<DrawRecord>& draws = Pass(*emitter, 0.001f);
    ASSERT_EQ(draws.size(), 2u);
    for (const DrawRecord& draw : draws) {
        EXPECT_EQ(draw.type, PrimitiveType::TriangleStrip);
        EXPECT_EQ(draw.primitiveCount, 2u);
        EXPECT_EQ(draw.vertexCount, 4u);
        // Three floats of position, a 4-byte colour and two floats of texture coordinates: 12 + 4
        // + 8.
        EXPECT_EQ(draw.vertexStride, 24u);
        EXPECT_EQ(draw.vertexFormat, TexturedVertexFormat);
        EXPECT_EQ(draw.alphaBlendEnable, 0u);
        // The factors are recorded even though blending is switched off by blendColours.
        EXPECT_EQ(draw.sourceBlend, BlendOne);
        EXPECT_EQ(draw.destinationBlend, BlendInverseSourceColour);
        EXPECT_EQ(draw.blendOperation, BlendOperationSubtract);
        EXPECT_EQ(draw.zEnable, 0u);
        EXPECT_EQ(draw.texture, nullptr) << "no device, no texture: drawn in its colour";
    }
    // Each row is x, y, u, v. The order left top, left bottom, right top, right bottom makes two
    // triangles of four corners; u follows y and v follows x, so the image lies a quarter turn
    // round.
    const float strip[4][4] = {{-1, 1, 1, 0}, {-1, -1, 0, 0}, {1, 1, 1, 1}, {1, -1, 0, 1}};
    for (uint32_t corner = 0; corner < 4; ++corner) {
        const TexturedVertex vertex = device.CurrentFrame().TexturedVertexOf(draws[0], corner);
        EXPECT_EQ(vertex.x, strip[corner][0]);
        EXPECT_EQ(vertex.y, strip[corner][1]);
        EXPECT_EQ(vertex.u, strip[corner][2]);
        EXPECT_EQ(vertex.v, strip[corner][3]);
    }
    // These are read from the device after the pass, not from the draw records, so they show what
    // the next thing drawn would inherit.
    EXPECT_EQ(device.GetRenderState(RenderState::SourceBlend), BlendSourceAlpha);
    EXPECT_EQ(device.GetRenderState(RenderState::DestinationBlend), BlendInverseSourceAlpha);
    EXPECT_EQ(device.GetRenderState(RenderState::BlendOperation), BlendOperationAdd) << "the emitter's operation does not leak";
    EXPECT_EQ(device.GetRenderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(device.GetRenderState(RenderState::CullMode), CullNone);
    EXPECT_EQ(device.GetTextureStageState(TextureStageState::AlphaOperation), OperationSelectArgument1);

    // blendType still says subtract; with the flag off it is ignored and the draw adds.
    emitter->settings.useBlendingOperation = false;
    EXPECT_EQ(Pass(*emitter, 0.001f)[0].blendOperation, BlendOperationAdd);
}

TEST_F(ParticleEmitterTest, CopyOnAnOwnerFollowsItAndCopyAtAPositionStays) {
    EmitterSettings settings = StraightSettings();
    // Without speed or acceleration a particle's position is just its origin plus the offsets.
    settings.speed1 = 0.0f;
    settings.speed2 = 0.0f;
    settings.acceleration1 = 0.0f;
    settings.acceleration2 = 0.0f;
    settings.xOffset = 1.0f;
    settings.yOffset = -1.0f;
    ParticleEmitter source;
    source.settings = settings;
    source.settings.startDelay = 3.0f;

    IEntity* owner = MakeObject("owner", {5.0f, 6.0f, 0.0f});
    auto following = std::make_unique<ParticleEmitter>(owner, source);
    following->Initialize();
    EXPECT_EQ(following->GetOwner(), owner);
    EXPECT_EQ(owner->particleEmitter, following.get());
    EXPECT_EQ(following->settings.startDelay, 0.0f) << "the start delay is not passed on";
    Pass(*following, 0.001f);
    // 5 + 1 and 6 - 1: the owner's place plus the offsets.
    EXPECT_FLOAT_EQ(following->GetParticles()[0].position.x, 6.0f);
    EXPECT_FLOAT_EQ(following->GetParticles()[0].position.y, 5.0f);
    owner->GetTransform()->Translation = {-5.0f, 0.0f, 0.0f};
    // The step equals the lifetime, so the particle restarts in this pass, at -5 + 1 and 0 - 1.
    Pass(*following, 1.0f);  // dies, sent anew from where the owner is now
    EXPECT_FLOAT_EQ(following->GetParticles()[0].position.x, -4.0f);
    EXPECT_FLOAT_EQ(following->GetParticles()[0].position.y, -1.0f);
    // Destroyed while the owner still exists, because the check below reads the owner's pointer.
    following.reset();
    EXPECT_EQ(owner->particleEmitter, nullptr) << "the owner forgets a destroyed emitter";

    ParticleEmitter placed({2.0f, 3.0f, 4.0f}, source);
    placed.Initialize();
    EXPECT_EQ(placed.GetOwner(), nullptr);
    Pass(placed, 0.001f);
    EXPECT_FLOAT_EQ(placed.GetParticles()[0].position.x, 3.0f);
    EXPECT_FLOAT_EQ(placed.GetParticles()[0].position.y, 2.0f);
    // The offsets shift x and y; z stays as given.
    EXPECT_FLOAT_EQ(placed.GetParticles()[0].position.z, 4.0f);
}

TEST_F(ParticleEmitterTest, PoolHoldsAtMostFifteenHundredParticlesAndNeverFewerThanNone) {
    const struct {
        int32_t requested;
        size_t kept;
    } cases[] = {{0, 0}, {1500, 1500}, {1501, 1500}, {100000, 1500}, {-3, 0}};
    // The request is signed: -3 has to be raised to 0 before it becomes a size, where it would
    // turn into a huge number.
    for (const auto& test : cases) {
        EmitterSettings settings = StraightSettings();
        settings.particleCount = test.requested;
        EXPECT_EQ(EmitterAt(settings)->GetParticles().size(), test.kept) << test.requested;
    }
}

}  // namespace
