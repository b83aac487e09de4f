#include "PlayerTestSupport.hpp"

#include "gameplay/physics/AABB.hpp"
#include "gameplay/physics/TileMapCollision.hpp"
#include "presentation/graphics/FlashAnimator.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace PlayerTest;

// The runner's fourteen animated body parts; only "Body" has keyframes in the fixture's
// animations: x 64 idle, x 128 running, and x 0 at triple width for the jump.
class PlayerBodyTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        StartLevel("Flat");
    }

    // The part objects, in the order of their animators.
    std::vector<IEntity*> Parts() const {
        std::vector<IEntity*> parts;
        for (IEntity* child : player->GetOwner()->GetChildren()) {
            if (child != nullptr && child->GetComponent(ComponentType::FlashAnimator) != nullptr) {
                parts.push_back(child);
            }
        }
        return parts;
    }

    IEntity* Part(size_t index) const { return Parts().at(index); }
    static FlashAnimator* AnimatorOf(IEntity* part) { return static_cast<FlashAnimator*>(part->GetComponent(ComponentType::FlashAnimator)); }
    Transform& BodyPose() const { return *Part(6)->GetTransform(); }

    // A head that rides on the body: a small object with a body and tile collision.
    IEntity* DockHead() {
        IEntity* head = new (AllocateEntity()) IEntity(factory->GetObjectCount(), {}, {}, {1.0f, 1.0f, 1.0f}, "Untagged", "Head", true);
        AABB box(head);
        box.SetHalfSize(0.5f, 0.5f);
        head->AddComponent(ComponentType::RigidBody, new RigidBody(head, &box));
        head->AddComponent(ComponentType::TileMapCollision, new TileMapCollision(head, &factory->GetLevelGrid()));
        factory->AddObject(head);
        head->Initialize();
        player->GetOwner()->AddChild(head);
        player->headEntity = head;
        player->SetControllerNumber(2);
        return head;
    }
};

TEST_F(PlayerBodyTest, TheBodyIsFourteenAnimatedPartsInDepthOrderWithTheHeadHiddenUntilAHeadDocks) {
    const std::vector<IEntity*> parts = Parts();
    const char* const names[] = {"L_Arm", "L_Bicep", "L_Boot", "L_Thigh", "L_Toe",  "Core",    "Body",
                                 "Chestplate", "Head", "R_Bicep", "R_Arm", "R_Boot", "R_Thigh", "R_Toe"};
    ASSERT_EQ(parts.size(), 14u);
    for (size_t index = 0; index < parts.size(); ++index) {
        SCOPED_TRACE(names[index]);
        EXPECT_EQ(AnimatorOf(parts[index])->GetPartName(), names[index]);
        EXPECT_FLOAT_EQ(parts[index]->GetTransform()->Translation.z, 3.3f - 0.1f * static_cast<float>(index));
        EXPECT_EQ(parts[index]->IsVisible(), index != 8);
    }

    IEntity* head = DockHead();
    Frame();
    EXPECT_TRUE(Part(8)->IsVisible());
    EXPECT_FALSE(head->IsVisible());
}

TEST_F(PlayerBodyTest, ALockedOneShotAnimationIsCutShortOnlyByAForcedState) {
    player->SetAnimationState("Runner_Jump", true, false);
    EXPECT_EQ(BodyPose().Scale.x, 3.0f);
    EXPECT_TRUE(AnimatorOf(Part(0))->animationLocked);
    player->SetAnimationState("Runner_Idle", false, false);
    EXPECT_EQ(BodyPose().Scale.x, 3.0f) << "not forced";
    player->SetAnimationState("Runner_Run", false, true);
    EXPECT_EQ(BodyPose().Translation.x, 1.0f);
    EXPECT_FALSE(AnimatorOf(Part(13))->animationLocked);

    // A take-off plays the jump; standing again, the runner's own update forces the run.
    player->Jump();
    EXPECT_EQ(BodyPose().Scale.x, 3.0f);
    Run(120);
    EXPECT_EQ(BodyPose().Scale.x, 1.0f);
}

TEST_F(PlayerBodyTest, TheTintReachesTheBootsToesBodyAndHeadEveryFrame) {
    player->FadeColorTo({100.0f, 0.0f, 50.0f, 1.0f});
    Run(70);
    for (size_t index = 0; index < 14; ++index) {
        SCOPED_TRACE(index);
        const bool tinted = index == 2 || index == 4 || index == 6 || index == 8 || index == 11 || index == 13;
        EXPECT_EQ(Part(index)->sprite->GetColor().x, tinted ? 100.0f : 255.0f);
    }
    EXPECT_EQ(Part(8)->GetChildren().at(0)->sprite->GetColor().z, 50.0f) << "the head's core";
    EXPECT_EQ(player->GetOwner()->sprite->GetColor().y, 0.0f);
}

TEST_F(PlayerBodyTest, BurstingSendsEveryPartFlyingOnItsOwnForFourSeconds) {
    const std::vector<IEntity*> parts = Parts();
    std::vector<int> ids;
    for (IEntity* part : parts) {
        part->GetTransform()->UpdateWorld();
        ids.push_back(part->GetId());
    }
    const Vec3 bodyWorld = parts[6]->GetTransform()->WorldTranslation;
    player->Explode();

    EXPECT_TRUE(player->exploded);
    for (IEntity* part : parts) {
        EXPECT_EQ(part->Parent, nullptr);
        EXPECT_TRUE(AnimatorOf(part)->destroyAfterDelay);
        ASSERT_NE(part->rigidBody, nullptr);
        EXPECT_EQ(part->rigidBody->Velocity, (Vec2{5.0f, 10.0f}));
        // Its box is as large as the part is drawn: its 2-unit picture stretched by its scale.
        const auto* box = static_cast<AABB*>(part->GetComponent(ComponentType::AABB));
        EXPECT_FLOAT_EQ(box->HalfWidth, std::fabs(part->GetTransform()->Scale.x)) << part->Name;
        EXPECT_FLOAT_EQ(box->HalfHeight, std::fabs(part->GetTransform()->Scale.y)) << part->Name;
    }
    EXPECT_EQ(parts[6]->GetTransform()->Translation.x, bodyWorld.x);
    EXPECT_EQ(parts[6]->GetTransform()->Translation.y, bodyWorld.y);

    Frame();
    EXPECT_EQ(FindPlayer(), nullptr);
    EXPECT_NE(factory->GetObjects()[ids[6]], nullptr);
    // They fall back onto the floor, whose tiles hold up the bottom of each part's box as they
    // hold up the runner's, and come to rest there: no part's box ends a frame more than a
    // frame's fall below the floor's top.
    constexpr float FrameFall = 0.5f;
    const auto bottomOf = [](IEntity* part) {
        return part->GetTransform()->Translation.y - static_cast<AABB*>(part->GetComponent(ComponentType::AABB))->HalfHeight;
    };
    std::vector<float> settled;
    for (int frame = 1; frame <= 3 * 60; ++frame) {
        Frame();
        for (IEntity* part : parts) {
            ASSERT_GE(bottomOf(part), FloorTop - FrameFall) << "frame " << frame;
            if (frame == 2 * 60) {
                settled.push_back(part->GetTransform()->Translation.y);
            }
        }
    }
    for (size_t index = 0; index < parts.size(); ++index) {
        EXPECT_NEAR(bottomOf(parts[index]), FloorTop, 0.01f) << index;
        EXPECT_EQ(parts[index]->GetTransform()->Translation.y, settled[index]) << index;
    }
    Run(60 + 2);
    for (const int id : ids) {
        EXPECT_EQ(factory->GetObjects()[id], nullptr);
    }
}

TEST_F(PlayerBodyTest, ThrowingTheHeadHandsItControlAboveTheBody) {
    IEntity* head = DockHead();
    player->FadeColorTo({253.0f, 215.0f, 0.0f, 1.0f});
    Run(70);
    head->Hide();
    FactoryAccess::Instance->AddGrabTarget(player->GetOwner());
    const Vec3 body = Translation();

    player->ThrowHead();
    EXPECT_FALSE(player->hasControl);
    EXPECT_EQ(player->headEntity.Get(), nullptr);
    EXPECT_EQ(head->Parent, nullptr);
    EXPECT_TRUE(head->IsVisible());
    EXPECT_FALSE(Part(8)->IsVisible());
    // It leaves 2.5 units above the body's middle, clear of its box, so that it does not dock
    // back onto it.
    const float throwHeight = body.y + 2.5f;
    EXPECT_EQ(head->GetTransform()->Translation.y, throwHeight);
    EXPECT_GT(throwHeight - head->rigidBody->GetColliderReach().y, body.y + player->rigidBody->GetColliderReach().y);
    // Its world place is already where it flies from, for whatever follows it in this frame.
    EXPECT_EQ(head->GetTransform()->WorldTranslation.x, body.x);
    EXPECT_EQ(head->GetTransform()->WorldTranslation.y, throwHeight);
    EXPECT_EQ(head->rigidBody->Position, (Vec2{body.x, throwHeight}));
    EXPECT_EQ(head->rigidBody->Velocity, (Vec2{10.0f, 15.0f}));
    EXPECT_EQ(factory->GetGrabTargets(), (std::vector<IEntity*>{nullptr, head}));
    EXPECT_EQ(body.x, Translation().x);
    EXPECT_EQ(player->rigidBody->Velocity.x, 0.0f);

    // Back to white over a second.
    Run(70);
    EXPECT_EQ(Part(6)->sprite->GetColor().y, 255.0f);
}

}  // namespace
