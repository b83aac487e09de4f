#include "SceneTestSupport.hpp"

#include "gameplay/actions/ActionSequence.hpp"
#include "presentation/graphics/FlashAnimator.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class FlashAnimatorTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        StartScene();
        runner = MakeRunner({20.0f, 5.0f, 0.0f});
    }

    // A body part of the runner, initialised as a level start does.
    FlashAnimator* MakePart(const std::string& name, bool independentHead = false) {
        IEntity* part = factory->CreateAnimatedObject(runner, name, 2.5f);
        auto* animator = static_cast<FlashAnimator*>(part->GetComponent(ComponentType::FlashAnimator));
        if (independentHead) {
            animator->SetAsIndependentHead();
        }
        EXPECT_TRUE(factory->Initialize());
        return animator;
    }

    static Transform& PartTransform(const FlashAnimator* animator) { return *animator->GetOwner()->GetTransform(); }

    IEntity* runner = nullptr;
};

// Names each part's sprite, whose texture name is the sprite's name.
std::string SpriteName(const IEntity& object) {
    const Vorn::String name = object.sprite->GetCurrentSprite()->GetName();
    return std::string(name.Data(), name.Size());
}

TEST_F(FlashAnimatorTest, TheBuilderHangsAnimatedPartsFromTheRunnerAndGivesTheHeadItsHiddenCore) {
    IEntity* body = factory->CreateAnimatedObject(runner, "Body", 2.7f);
    IEntity* head = factory->CreateAnimatedObject(runner, "Head", 2.5f);

    EXPECT_EQ(runner->GetChildren(), (std::vector<IEntity*>{body, head}));
    EXPECT_EQ(factory->GetObjects()[body->GetId()], body);
    EXPECT_EQ(SpriteName(*body), "Body.png");
    EXPECT_FLOAT_EQ(body->sprite->YOffset, 0.4f);
    EXPECT_EQ(graphics->GetSprites().back(), head->GetChildren().at(0)->sprite);
    EXPECT_FLOAT_EQ(body->GetTransform()->Translation.z, 2.7f);
    auto* animator = static_cast<FlashAnimator*>(body->GetComponent(ComponentType::FlashAnimator));
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetPartName(), "Body");

    IEntity* core = head->GetChildren().at(0);
    EXPECT_EQ(factory->GetObjects()[core->GetId()], core);
    EXPECT_EQ(SpriteName(*core), "SoulCore.png");
    EXPECT_FLOAT_EQ(core->sprite->YOffset, 0.5f);
    EXPECT_FALSE(core->IsVisible());
    EXPECT_EQ(core->GetComponent(ComponentType::FlashAnimator), nullptr);
    EXPECT_FLOAT_EQ(core->GetTransform()->Scale.x, 0.5f);
    EXPECT_FLOAT_EQ(core->GetTransform()->Scale.z, 0.5f);
}

TEST_F(FlashAnimatorTest, KeyframesLandInTheLocalTransformMovedByTheOffsets) {
    // The idle pose (64, 128) in source pixels, y pointing down.
    const FlashAnimator* body = MakePart("Body");
    EXPECT_FLOAT_EQ(PartTransform(body).Translation.x, 0.5f);
    EXPECT_FLOAT_EQ(PartTransform(body).Translation.y, -0.5f);
    EXPECT_FLOAT_EQ(PartTransform(body).Translation.z, 2.5f);
    EXPECT_FLOAT_EQ(PartTransform(body).Scale.x, 1.0f);
    EXPECT_FLOAT_EQ(PartTransform(body).Scale.y, 1.0f);

    // A detached head plays the head's states; its idle pose is y -256 turned 30 degrees.
    FlashAnimator* head = MakePart("Head", true);
    EXPECT_NE(head->GetStateSequence("Head_Idle"), nullptr);
    EXPECT_EQ(head->GetStateSequence("Runner_Idle"), nullptr);
    EXPECT_FLOAT_EQ(PartTransform(head).Translation.y, 2.5f);
    EXPECT_FLOAT_EQ(PartTransform(head).Rotation.z, -30.0f);

    head->PositionOffset = {1.0f, 2.0f, 7.0f};
    head->RotationOffset = {5.0f, 5.0f, 10.0f};
    head->ScaleOffset = {2.0f, 3.0f, 4.0f};
    head->ResetToIdle();
    const Transform& moved = PartTransform(head);
    EXPECT_FLOAT_EQ(moved.Translation.x, 1.0f);
    EXPECT_FLOAT_EQ(moved.Translation.y, 4.0f);
    EXPECT_FLOAT_EQ(moved.Translation.z, 2.5f);
    EXPECT_FLOAT_EQ(moved.Rotation.x, 0.0f);
    EXPECT_FLOAT_EQ(moved.Rotation.z, -20.0f);
    EXPECT_FLOAT_EQ(moved.Scale.x, 2.0f);
    EXPECT_FLOAT_EQ(moved.Scale.y, 3.0f);
}

// The jump's keyframes stand at x 0, 5 and 10, one group of tweens each; the part's object plays
// them at 0.03 s a frame. A group takes an update to report its end, and a zero delay one
// update before each group.
TEST_F(FlashAnimatorTest, EachKeyframeTakesOneNinetiethOfASecondButTheLandingAndTheFallsFirst) {
    const struct {
        const char* state;
        int reachesFive;  // the update in which x first is 5
        int reachesTen;
        bool loops;
    } states[] = {
        // 1/90 s steps end within one update; the landing step takes 12/90 s.
        {"Runner_Jump", 5, 12, false},
        {"Runner_DoubleJump", 5, 12, false},
        // The first step takes 0.1 s, the others 1/90 s; the fall loops.
        {"Runner_Fall_Idle", 8, 11, true},
    };
    constexpr float Step = 0.03f;
    for (const auto& test : states) {
        SCOPED_TRACE(test.state);
        FlashAnimator* body = MakePart("Body");
        body->SetState(test.state, true);
        body->animationLocked = true;
        IEntity& part = *body->GetOwner();
        int reachedFive = 0;
        int reachedTen = 0;
        for (int update = 1; update <= 14; ++update) {
            part.Update(Step);
            const float x = PartTransform(body).Translation.x;
            reachedFive = reachedFive == 0 && x == 5.0f ? update : reachedFive;
            reachedTen = reachedTen == 0 && x == 10.0f ? update : reachedTen;
            if (update == test.reachesTen) {
                // The last keyframe: x 1280, y -256, turned -45 degrees, scaled 3 x 2.
                EXPECT_FLOAT_EQ(PartTransform(body).Translation.y, 2.5f);
                EXPECT_FLOAT_EQ(PartTransform(body).Rotation.z, 45.0f);
                EXPECT_FLOAT_EQ(PartTransform(body).Scale.x, 3.0f);
                EXPECT_FLOAT_EQ(PartTransform(body).Scale.y, 2.0f);
            }
            if (update == 9 && !test.loops) {
                // The landing's first step: 5 + 5 x 0.03 / (12 / 90).
                EXPECT_NEAR(x, 6.125f, 1e-4f);
            }
        }
        EXPECT_EQ(reachedFive, test.reachesFive);
        EXPECT_EQ(reachedTen, test.reachesTen);
        // A one-shot state ends and unlocks the animation; a looping one plays on.
        EXPECT_EQ(ActionSequence::Of(part)->IsRunning(), test.loops);
        EXPECT_EQ(body->animationLocked, test.loops);
    }
}

TEST_F(FlashAnimatorTest, SettingThePlayingStateAgainDoesNotRestartItButComingBackToItDoes) {
    // The run goes from x -1 to x 1 and loops.
    FlashAnimator* body = MakePart("Body");
    IEntity& part = *body->GetOwner();
    body->SetState("Runner_Run", true);
    EXPECT_FLOAT_EQ(PartTransform(body).Translation.x, -1.0f);
    for (int update = 0; update < 6; ++update) {
        part.Update(FrameTime);
    }
    EXPECT_FLOAT_EQ(PartTransform(body).Translation.x, 1.0f);

    body->SetState("Runner_Run", true);
    EXPECT_FLOAT_EQ(PartTransform(body).Translation.x, 1.0f);
    EXPECT_TRUE(ActionSequence::Of(part)->IsRunning());

    body->SetState("Runner_Idle", false);
    body->SetState("Runner_Run", true);
    EXPECT_FLOAT_EQ(PartTransform(body).Translation.x, -1.0f);
}

TEST_F(FlashAnimatorTest, AStateWithoutKeyframesStopsThePartAndSaysWhatIsUsuallyWrong) {
    FlashAnimator* body = MakePart("Body");
    IEntity& part = *body->GetOwner();
    body->SetState("Runner_Run", false);
    part.Update(FrameTime);
    const float x = PartTransform(body).Translation.x;

    testing::internal::CaptureStdout();
    body->SetState("Runner_Slide", true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Animation is not loading correctly; check that all body part names are valid in the JSON file.\n"
              "('Face' should be renamed 'Chestplate', is the usual problem.)\n");
    EXPECT_FALSE(ActionSequence::Of(part)->IsRunning());
    EXPECT_FLOAT_EQ(PartTransform(body).Translation.x, x);

    // States without a track have empty sequences too; head states are never built for the runner.
    body->SetState("Runner_Run", false);
    body->SetState("Runner_Throw", true);
    EXPECT_FALSE(ActionSequence::Of(part)->IsRunning());
    body->SetState("Runner_Run", false);
    body->SetState("Head_Idle", true);
    EXPECT_TRUE(ActionSequence::Of(part)->IsRunning());
}

TEST_F(FlashAnimatorTest, APartThatFliesOffIsDestroyedALittleAfterFourSeconds) {
    FlashAnimator* body = MakePart("Body");
    const int id = body->GetOwner()->GetId();
    body->destroyAfterDelay = true;
    int frames = 0;
    while (factory->GetObjects()[id] != nullptr && frames < 300) {
        factory->Update(FrameTime);
        factory->FlushDestroyQueue();
        ++frames;
    }
    EXPECT_GE(frames, 240);
    EXPECT_LE(frames, 242);
    EXPECT_EQ(runner->GetChildren().at(0), nullptr);
}

}  // namespace
