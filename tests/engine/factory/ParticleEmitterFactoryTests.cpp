/*
 * Follows particle emitters from their templates to their destruction. An emitter is a copy of a
 * template and stands in two lists: the factory's, which decides when it is destroyed, and the
 * graphics system's, which updates and draws it. It may also have an owner, either just followed
 * or holding it in its component table. The tests drive both systems frame by frame and check that
 * the lists agree, that each emitter leaves both, and that its memory returns to its pool.
 */
#include "engine/AssetFileTestSupport.hpp"
#include "engine/GameObjectTestSupport.hpp"

#include "engine/factory/ComponentCreator.hpp"
#include "engine/data/DataFileReader.hpp"
#include "engine/data/DataNode.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/app/GameState.hpp"
#include "platform/graphics/RecordingDevice.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using AssetFileTest::FixturePath;
using AssetFileTest::MessageCapture;
using TestSupport::WorkingDirectory;

constexpr float Frame = 1.0f / 60.0f;
constexpr int WindowedResolution = 4;

// A factory on a graphics system with a recording device, reading the emitter fixtures: the
// template "Sparks" runs for 0.05 s and "Emitter" (the one ".data" emitters copy) until removed.
class ParticleEmitterFactoryTest : public PooledObjectsTest {
protected:
    // The pools come before anything that could allocate from them, and the graphics system before
    // the factory that is given a pointer to it.
    void SetUp() override {
        PooledObjectsTest::SetUp();
        CreatePool(ComponentType::SpriteRenderer, sizeof(SpriteRenderer));
        CreatePool(ComponentType::ParticleEmitter, sizeof(ParticleEmitter));
        graphics = std::make_unique<GraphicsManager>(WindowedResolution, "Quorrin", nullptr, 0xFF808080, false);
        ASSERT_TRUE(graphics->Initialize());
        // The cast gives null if the graphics system made any other kind of device, and the next
        // check then ends the set-up instead of letting tests read recordings that do not exist.
        device = dynamic_cast<Platform::RecordingDevice*>(graphics->GetDevice());
        ASSERT_NE(device, nullptr);
        factory = std::make_unique<FactoryManager>(graphics.get());
        messages.texts.clear();  // those of the fixture's broken emitter file
    }

    // Takes things down against the order of their creation: the level's emitters are removed
    // while the graphics system can still be told, and the pools, which belong to the base
    // fixture, go last.
    void TearDown() override {
        factory->UnloadLevel();
        factory.reset();
        delete FactoryAccess::Instance;
        FactoryAccess::Instance = nullptr;
        graphics->Shutdown();
        graphics.reset();
        PooledObjectsTest::TearDown();
    }

    IEntity* AddObject(const std::string& name, Vec3 at = {}) {
        IEntity* object = MakeObject(factory->GetObjectCount(), name, at);
        factory->AddObject(object);
        return object;
    }

    // One frame as the frame loop runs it: the system updates, then the drawing.
    void RunFrame() {
        // The factory goes first, so an emitter that stopped in the last frame is taken out before
        // the graphics system updates and draws again.
        factory->Update(Frame);
        graphics->Update(Frame);
        graphics->Render();
    }

    // The factory's list keeps a null where an emitter was removed. This leaves those out, so the
    // tests can compare the emitters alone.
    std::vector<ParticleEmitter*> ListedEmitters() const {
        std::vector<ParticleEmitter*> listed;
        for (ParticleEmitter* emitter : factory->GetParticleEmitters()) {
            if (emitter != nullptr) {
                listed.push_back(emitter);
            }
        }
        return listed;
    }

    // Comes before the factory, which reads the emitter files from the current directory when it
    // is constructed.
    WorkingDirectory workingDirectory{FixturePath("emitters")};
    MessageCapture messages;
    std::unique_ptr<GraphicsManager> graphics;
    // Borrowed from the graphics system, so it must not be used after that is shut down.
    Platform::RecordingDevice* device = nullptr;
    std::unique_ptr<FactoryManager> factory;
};

TEST_F(ParticleEmitterFactoryTest, EmitterIsARunningCopyOfItsTemplateInBothListsAndDrawsTexturedStrips) {
    // The template stays in the registry. The copy must be another object, or changing one emitter
    // would change those made after it.
    ParticleEmitter* sparks = factory->GetAssetRegistry().GetEmitterTemplate("Sparks");
    ParticleEmitter* placed = factory->CreateParticleEmitter("Sparks", nullptr, {1.0f, 2.0f, 3.0f});
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(placed, sparks);
    EXPECT_EQ(placed->GetOwner(), nullptr);
    EXPECT_FLOAT_EQ(placed->position.y, 2.0f);
    EXPECT_EQ(placed->GetParticles().size(), 25u);
    EXPECT_NE(placed->GetTexture(), nullptr);

    IEntity* owner = AddObject("runner");
    ParticleEmitter* following = FactoryAccess::Instance->CreateParticleEmitter("No such template", owner);
    ASSERT_NE(following, nullptr);
    EXPECT_EQ(following->settings.particleCount, 25) << "an unknown name copies the first template";
    // The owner points at an emitter that follows it, but its component table stays empty. If the
    // table held it as well, both the owner and the factory's list would answer for its
    // destruction.
    EXPECT_EQ(owner->particleEmitter, following);
    EXPECT_EQ(owner->GetComponent(ComponentType::ParticleEmitter), nullptr) << "the factory's list owns it";

    EXPECT_EQ(ListedEmitters(), (std::vector<ParticleEmitter*>{placed, following}));
    EXPECT_EQ(graphics->GetParticleEmitters(), (std::vector<ParticleEmitter*>{placed, following}));

    // Two frames bring 17 of each emitter's 25 particles to life, and 2 x 17 gives the 34 draws
    // below.
    RunFrame();
    RunFrame();
    const Platform::FrameRecording& frame = device->PresentedFrame();
    ASSERT_EQ(frame.draws.size(), 34u) << "17 particles of each emitter, one strip each";
    for (const Platform::DrawRecord& draw : frame.draws) {
        EXPECT_EQ(draw.type, Platform::PrimitiveType::TriangleStrip);
        // Either emitter's texture will do, so the check does not depend on the order in which the
        // two are drawn.
        EXPECT_TRUE(draw.texture == placed->GetTexture() || draw.texture == following->GetTexture());
        EXPECT_EQ(draw.blendOperation, Platform::BlendOperationSubtract);
        EXPECT_EQ(draw.colourOperation, Platform::OperationModulate);
    }
}

// Both emitters are at x = 100, outside the window. The one without an owner stands still, with no
// age and no particles, while the one that follows an object goes on in the same frame.
TEST_F(ParticleEmitterFactoryTest, EmitterWithoutOwnerOutsideTheCullingWindowNeitherAdvancesNorAges) {
    ParticleEmitter* far = factory->CreateParticleEmitter("Emitter", nullptr, {100.0f, 0.0f, 0.0f});
    // A limited lifespan of 10 s, far longer than one frame, so neither emitter can end during the
    // test.
    far->settings.lifespan = 10.0f;
    IEntity* owner = AddObject("far runner", {100.0f, 0.0f, 0.0f});
    ParticleEmitter* following = factory->CreateParticleEmitter("Emitter", owner, {});
    following->settings.lifespan = 10.0f;
    RunFrame();
    EXPECT_EQ(far->currentLifespan, 0.0f);
    EXPECT_EQ(far->GetLiveCount(), 0);
    EXPECT_FLOAT_EQ(following->currentLifespan, Frame);
    EXPECT_GT(following->GetLiveCount(), 0);

    // While paused nothing advances.
    Paused = true;
    // Calls the graphics system directly, since it is the part that advances emitters. The age
    // below is still that of one frame.
    graphics->Update(Frame);
    graphics->Render();
    // The flag is global and would keep later tests paused.
    Paused = false;
    EXPECT_FLOAT_EQ(following->currentLifespan, Frame);
}

TEST_F(ParticleEmitterFactoryTest, StoppedEmitterLeavesBothListsInTheNextFactoryUpdateAndItsBlockGoesBackToItsPool) {
    ParticleEmitter* sparks = factory->CreateParticleEmitter("Sparks", nullptr, {});
    int frames = 0;
    // The limit of 10 frames keeps a failure to stop from hanging the test.
    while (sparks->Active && frames < 10) {
        RunFrame();
        ++frames;
    }
    ASSERT_FALSE(sparks->Active);
    // The age grows by 1/60 s a frame: about 0.017, 0.033, then 0.05, which reaches the lifespan.
    EXPECT_EQ(frames, 3) << "0.05 s run out in the third frame";
    // Stopping does not remove the emitter at once. It stays listed until the next factory update,
    // so pointers to it hold for the rest of the frame.
    EXPECT_EQ(graphics->GetParticleEmitters().size(), 1u);

    factory->Update(Frame);
    EXPECT_EQ(factory->GetParticleEmitters(), (std::vector<ParticleEmitter*>{nullptr}));
    EXPECT_TRUE(graphics->GetParticleEmitters().empty());
    // The pool hands out the block freed last, so getting the emitter's own address back proves
    // that it was returned. The block is then freed again to leave the pool as it was.
    void* block = AllocateFromPool(ComponentType::ParticleEmitter);
    EXPECT_EQ(block, static_cast<void*>(sparks));
    FreeToPool(ComponentType::ParticleEmitter, block);
}

TEST_F(ParticleEmitterFactoryTest, DataFileEmitterIsTheEmitterTemplatesCopyAdjustedByItsNode) {
    IEntity* owner = AddObject("Emitter");
    // The creator puts the emitter in both lists but not in the owner's component table; that
    // takes the AddComponent call further down.
    auto* emitter = static_cast<ParticleEmitter*>(factory->FindCreator("ParticleEmitter")->Create(owner));
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(ListedEmitters(), (std::vector<ParticleEmitter*>{emitter}));
    EXPECT_EQ(graphics->GetParticleEmitters(), (std::vector<ParticleEmitter*>{emitter}));

    DataFileReader reader;
    ASSERT_TRUE(reader.Open("Sparks"));
    reader.ReadAll();
    // Goes from the root to its first object and on to that object's first component, then
    // searches from there by name. Serialize is given the node's first child, where the values
    // start.
    DataNode* node = DataNode::FindChild(reader.GetRoot()->GetFirstChild()->GetFirstChild(), "ParticleEmitter");
    ASSERT_NE(node, nullptr);
    emitter->Serialize(nullptr, node->GetFirstChild());

    const EmitterSettings& settings = emitter->settings;
    // Values found in the node replace those of the template. A value that cannot be used, such as
    // a colour with three numbers, leaves the template's in place.
    EXPECT_EQ(settings.particleCount, 12);
    EXPECT_FLOAT_EQ(settings.startColour.x, 1.0f);
    EXPECT_FLOAT_EQ(settings.startColour.y, 0.2f);
    EXPECT_FLOAT_EQ(settings.startColour.z, 0.0f);
    EXPECT_FLOAT_EQ(settings.startColour.w, 0.5f);
    EXPECT_FLOAT_EQ(settings.endColour.x, 1.0f) << "three numbers are no colour; the template's stays";
    EXPECT_EQ(settings.textureName, "Other.png");
    EXPECT_EQ(settings.scale, 2.5f);
    EXPECT_EQ(settings.lifespan, 4.0f);
    // The age is read from the file as well, so an emitter can start partway through its life.
    EXPECT_EQ(emitter->currentLifespan, 1.5f);
    EXPECT_FALSE(settings.useBlendingOperation);
    EXPECT_FALSE(settings.killImmediately);
    EXPECT_EQ(settings.emitType, EmitterSettings::PointEmit);
    EXPECT_FALSE(emitter->Active);
    EXPECT_EQ(settings.destinationFactor, 5);

    // Added after the values were read, so that Initialize sizes the particles by the 12 from the
    // file and not by the template's count.
    ASSERT_TRUE(owner->AddComponent(ComponentType::ParticleEmitter, emitter));
    ASSERT_TRUE(owner->Initialize());
    EXPECT_EQ(emitter->GetParticles().size(), 12u) << "the owner's Initialize sizes the pool again";
}

// An emitter in its owner's component table, as ".data" files make them, and one that only
// follows the owner: whatever ends them, each is destroyed once and leaves no list entry.
TEST_F(ParticleEmitterFactoryTest, EmittersOfAnObjectGoWithItAndAreDestroyedOnce) {
    enum class End { DestroyOwner, StopThenUnload, Unload };
    // Each round makes three emitters: one in the owner's table, one that follows the owner and
    // one without an owner. The same factory serves all rounds, so something left behind by one
    // would show in the next.
    for (const End end : {End::DestroyOwner, End::StopThenUnload, End::Unload}) {
        IEntity* owner = AddObject("Emitter");
        auto* held = static_cast<ParticleEmitter*>(factory->FindCreator("ParticleEmitter")->Create(owner));
        ASSERT_TRUE(owner->AddComponent(ComponentType::ParticleEmitter, held));
        factory->CreateParticleEmitter("Emitter", owner, {});
        ParticleEmitter* placed = factory->CreateParticleEmitter("Emitter", nullptr, {});
        RunFrame();

        switch (end) {
        case End::DestroyOwner:
            owner->Destroy();
            factory->FlushDestroyQueue();
            // Both of the owner's emitters are gone, the one in its table and the one that
            // followed it. The one without an owner is untouched.
            EXPECT_EQ(ListedEmitters(), (std::vector<ParticleEmitter*>{placed}));
            EXPECT_EQ(graphics->GetParticleEmitters(), (std::vector<ParticleEmitter*>{placed}));
            break;
        case End::StopThenUnload:
            held->Active = false;
            factory->Update(Frame);
            // The follower and the placed emitter remain. The stopped one is not destroyed here,
            // because its owner still has it in the table and will destroy it.
            EXPECT_EQ(ListedEmitters().size(), 2u) << "out of the lists, still in its owner's table";
            EXPECT_EQ(owner->GetComponent(ComponentType::ParticleEmitter), held);
            break;
        case End::Unload:
            break;
        }
        // Runs a frame with whatever the round left in the lists, so an entry for a destroyed
        // emitter would be used here and not go unnoticed.
        RunFrame();
        factory->UnloadLevel();
        EXPECT_TRUE(factory->GetParticleEmitters().empty());
        EXPECT_TRUE(graphics->GetParticleEmitters().empty());
        // An object that outlived the unload would be reported as a possible leak, so silence
        // matters here too.
        EXPECT_TRUE(messages.texts.empty());
    }
}

// Release gives up the factory's claim without destroying anything, so the test has to finish the
// job itself.
TEST_F(ParticleEmitterFactoryTest, ReleaseHookStopsTheEmitterAndTakesItOutOfTheFactorysList) {
    ParticleEmitter* placed = factory->CreateParticleEmitter("Emitter", nullptr, {});
    placed->Release();
    EXPECT_FALSE(placed->Active);
    EXPECT_EQ(factory->GetParticleEmitters(), (std::vector<ParticleEmitter*>{nullptr}));
    // The emitter is no longer the factory's to destroy.
    graphics->RemoveParticleEmitter(placed);
    // The emitter has left the graphics list by now, so nothing can draw it any more. It is then
    // ended by hand and its block given back, as it came from a pool and not from new.
    placed->~ParticleEmitter();
    FreeToPool(ComponentType::ParticleEmitter, placed);
}

}  // namespace
