/*
 * Drives ActionSequence and ActionGroup with fixed time steps and checks in which update each step
 * starts, writes and ends. A step added to an idle sequence starts inside the call that adds it;
 * later ones wait in a queue, and a finished step gives way to the next one in the following
 * update. ClearActions decides whether queued definitions are dropped as they start or kept for
 * looping and copying. A group runs its steps side by side and counts as one step of the sequence
 * that holds it.
 */
#include "gameplay/actions/Action.hpp"
#include "gameplay/actions/ActionGroup.hpp"
#include "gameplay/actions/ActionSequence.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The updates (counted from 1) after which the sequence runs and its running step is done.
std::vector<int> UpdatesEndingAStep(ActionSequence& sequence, int updates, float dt) {
    std::vector<int> ends;
    for (int update = 1; update <= updates; ++update) {
        sequence.Update(dt);
        // A sequence still counts as running in the update that ends its last step, so that step
        // is recorded too. Once it has stopped, nothing more is added, which lets callers pass
        // more updates than the steps need.
        if (sequence.IsRunning() && sequence.GetAction().IsDone()) {
            ends.push_back(update);
        }
    }
    return ends;
}

TEST(ActionSequence, ATweenReachesItsEndInTheUpdateInWhichItsTimeRunsOut) {
    float value = 0;
    ActionSequence sequence;
    // The last three arguments are the end value, the duration in seconds and the ease kind; kind
    // 0 is linear.
    Action::PointerProperty(&sequence, &value, 10, 1, 0);

    std::vector<float> values;
    std::vector<bool> done;
    for (int update = 0; update < 4; ++update) {
        sequence.Update(0.25f);
        values.push_back(value);
        done.push_back(sequence.GetAction().IsDone());
    }
    // An update stores the value for the time elapsed before it and then adds its own dt. The
    // first one therefore stores 0, and the fourth would stay at 7.5, but its dt completes the
    // second, so the end value 10 is stored as well.
    EXPECT_EQ(values, (std::vector<float>{0, 2.5f, 5, 10}));
    EXPECT_EQ(done, (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(sequence.IsRunning()) << "the sequence stops in the update after its last step is done";
    sequence.Update(0.25f);
    EXPECT_FALSE(sequence.IsRunning());
}

TEST(ActionSequence, TimeBeyondAStepIsDroppedAndTheNextStepStartsInTheFollowingUpdate) {
    Vec3 position{};
    ActionSequence sequence;
    Action::PointerProperty(&sequence, &position, Vec3{1, 2, 3}, 1, 2);
    Action::Delay(&sequence, 1);

    // The tween needs 1 s of these 5. If the other 4 were carried over, the delay below would be
    // done in its first update instead of its second.
    sequence.Update(5);
    EXPECT_EQ(position.x, 1);
    EXPECT_EQ(position.y, 2);
    EXPECT_EQ(position.z, 3);
    // The delay gets only its own updates: done after 1 s of them, not at once.
    EXPECT_EQ(UpdatesEndingAStep(sequence, 2, 0.5f), (std::vector<int>{2}));
}

TEST(ActionSequence, ATweenReadsItsStartValueWhenItStarts) {
    float value = 0;
    ActionSequence sequence;
    Action::Delay(&sequence, 0.5f);
    Action::PointerProperty(&sequence, &value, 10, 2, 0);
    sequence.Update(0.5f);
    // Changed after the tween was queued but before it starts, so the tween must run from 6 and
    // not from the 0 present when it was added.
    value = 6;

    sequence.Update(0.5f);
    EXPECT_EQ(value, 6);
    // A quarter of the 2 s has elapsed: 6 + (10 - 6) * 0.25 = 7.
    sequence.Update(0.5f);
    EXPECT_EQ(value, 7);
}

TEST(ActionSequence, ATweenDoesNotStoreAValueEqualToItsEndBeforeItsTimeRunsOut) {
    Vec4 colour{5, 5, 5, 5};
    ActionSequence sequence;
    Action::PointerProperty(&sequence, &colour, Vec4{5, 5, 5, 5}, 1, 0);
    // The sequence was idle, so the tween has already started and read 5 as its start. Start and
    // end are equal, so each eased value equals the end and is not stored; the 7 survives until
    // the time runs out.
    colour.w = 7;  // written by someone else while the tween runs

    sequence.Update(0.5f);
    EXPECT_EQ(colour.w, 7);
    sequence.Update(0.5f);
    EXPECT_EQ(colour.w, 5);
}

TEST(ActionSequence, AZeroDurationTweenStoresItsEndValueInItsFirstUpdate) {
    float value = 3;
    ActionSequence sequence;
    Action::PointerProperty(&sequence, &value, 9, 0, 5);
    sequence.Update(0.25f);
    EXPECT_EQ(value, 9);
    EXPECT_TRUE(sequence.GetAction().IsDone());
}

TEST(ActionSequence, OnlyASequenceThatKeepsItsDefinitionsLoops) {
    ActionSequence clearing;
    clearing.Looping = true;
    for (const float seconds : {1.0f, 2.0f, 3.0f}) {
        Action::Delay(&clearing, seconds);
    }
    // The delays end after 1, 1 + 2 and 1 + 2 + 3 updates. Looping has no effect here, because
    // each definition is gone once its step has started and nothing is left to repeat.
    EXPECT_EQ(UpdatesEndingAStep(clearing, 10, 1), (std::vector<int>{1, 3, 6}));
    EXPECT_FALSE(clearing.IsRunning());

    // The first delay starts at once, is never queued and runs once; the other two repeat.
    ActionSequence looping;
    looping.ClearActions = false;
    looping.Looping = true;
    for (const float seconds : {1.0f, 2.0f, 3.0f}) {
        Action::Delay(&looping, seconds);
    }
    // After update 6 only the 2 s and 3 s delays come round, so the ends move on by 2 and 3 in
    // turn: 8, 11, 13, 16.
    EXPECT_EQ(UpdatesEndingAStep(looping, 16, 1), (std::vector<int>{1, 3, 6, 8, 11, 13, 16}));
}

TEST(ActionSequence, PauseFreezesTheStepUntilAnAddStartsTheNewStepAtOnce) {
    float value = 0;
    float other = 0;
    ActionSequence sequence;
    Action::PointerProperty(&sequence, &value, 10, 1, 0);
    Action::Delay(&sequence, 1);
    sequence.Update(0.5f);
    sequence.Update(0.25f);
    // The first update stored the start value 0 and the second the value at 0.5 s, which is 5.
    ASSERT_EQ(value, 5);

    sequence.Pause();
    sequence.Update(0.25f);
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(sequence.IsRunning());

    // A paused sequence counts as idle, so this tween starts at once, ahead of the delay that is
    // still queued.
    Action::PointerProperty(&sequence, &other, 4, 1, 0);
    EXPECT_TRUE(sequence.IsRunning());
    sequence.Update(0.5f);
    sequence.Update(0.5f);
    EXPECT_EQ(other, 4);
    EXPECT_EQ(value, 5) << "the frozen tween was abandoned";
    // The queued delay comes next.
    EXPECT_EQ(UpdatesEndingAStep(sequence, 3, 0.5f), (std::vector<int>{2}));
}

TEST(ActionSequence, ClearStopsAndEmptiesOnlyASequenceThatOwnsItsDefinitions) {
    float value = 0;
    ActionSequence keeping;
    keeping.ClearActions = false;
    Action::Delay(&keeping, 1);
    Action::PointerProperty(&keeping, &value, 1, 1, 0);
    // With ClearActions off, Clear leaves both the running delay and the queued tween alone. The
    // two updates after it end the delay and then run the whole tween.
    keeping.Clear();
    EXPECT_TRUE(keeping.IsRunning());
    keeping.Update(1);
    keeping.Update(1);
    EXPECT_EQ(value, 1) << "the queue was kept";

    value = 0;
    ActionSequence owning;
    Action::Delay(&owning, 1);
    Action::PointerProperty(&owning, &value, 1, 1, 0);
    owning.Clear();
    EXPECT_FALSE(owning.IsRunning());
    Action::Delay(&owning, 1);
    // Four updates would be enough for the earlier tween to run too if Clear had left it in the
    // queue. Only the new delay ends, and value stays 0.
    EXPECT_EQ(UpdatesEndingAStep(owning, 4, 1), (std::vector<int>{1}));
    EXPECT_FALSE(owning.IsRunning());
    EXPECT_EQ(value, 0);
}

// A group of a 0.1 s delay and a 1 s tween, updated in quarter seconds: the group finishes
// with its tween, in the fifth update, and its Group step one update later.
TEST(ActionGroup, AGroupFinishesWithItsLastStepAndItsGroupStepOneUpdateLater) {
    float value = 0;
    ActionSequence sequence;
    // Adding a group to an idle sequence first starts a zero-length delay. This leaves time to
    // fill the group before it starts, which happens in the second update.
    ActionGroup* group = Action::Group(&sequence);
    Action::Delay(group, 0.1f);
    Action::PointerProperty(group, &value, 1, 1, 0);
    EXPECT_EQ(value, 0) << "the group starts behind a zero-length delay";

    std::vector<float> values;
    std::vector<bool> finished;
    std::vector<bool> stepDone;
    for (int update = 0; update < 6; ++update) {
        sequence.Update(0.25f);
        values.push_back(value);
        finished.push_back(group->IsFinished());
        stepDone.push_back(sequence.GetAction().IsDone());
    }
    // The tween starts in update 2 and stores 0, then 0.25 and 0.5. In update 5 its time reaches 1
    // s and it stores 1.
    EXPECT_EQ(values, (std::vector<float>{0, 0, 0.25f, 0.5f, 1, 1}));
    EXPECT_EQ(finished, (std::vector<bool>{false, false, false, false, true, true}));
    // The zero-length delay, then the Group step.
    EXPECT_EQ(stepDone, (std::vector<bool>{true, false, false, false, false, true}));
    sequence.Update(0.25f);
    EXPECT_FALSE(sequence.IsRunning());
}

TEST(ActionGroup, AnEmptyGroupFinishesInItsFirstUpdate) {
    ActionSequence sequence;
    ActionGroup* group = Action::Group(&sequence);
    // This update is used up by the zero-length delay, so the group has not started yet.
    sequence.Update(0.1f);
    EXPECT_FALSE(group->IsFinished());
    sequence.Update(0.1f);
    EXPECT_TRUE(group->IsFinished());
    EXPECT_EQ(UpdatesEndingAStep(sequence, 1, 0.1f), (std::vector<int>{1}));
}

TEST(ActionGroup, AStepAddedWhileTheGroupRunsJoinsItsNextStart) {
    float first = 0;
    float late = 0;
    ActionSequence sequence;
    sequence.ClearActions = false;
    sequence.Looping = true;
    ActionGroup* group = Action::Group(&sequence);
    Action::PointerProperty(group, &first, 1, 2, 0);
    sequence.Update(1);
    sequence.Update(1);
    // The group started in the previous update, and its running pass already has its fixed set of
    // steps. The new tween only joins the group's definitions.
    Action::PointerProperty(group, &late, 1, 2, 0);
    sequence.Update(1);
    EXPECT_TRUE(group->IsFinished()) << "the running pass waits only for the steps it started";
    EXPECT_EQ(late, 0);

    // The Group step ends; then the looping queue starts the group again, with both steps.
    for (int update = 0; update < 4; ++update) {
        // The first of these updates ends the Group step, the second starts the group again, the
        // third completes both 2 s tweens and the fourth ends the step once more.
        sequence.Update(1);
    }
    EXPECT_EQ(late, 1);
}

// How a body-part animator plays a state: a sequence built once, with its definitions kept,
// copied into the part's own sequence each time the state is entered.
TEST(ActionSequence, CopiesShareTheDefinitionsAndEachPlaysTheWholeSequence) {
    Vec3 pose{};
    auto state = std::make_unique<ActionSequence>();
    // Without this the definitions would be dropped as they start, and a copy would have nothing
    // left to play on a second entry.
    state->ClearActions = false;
    for (const float x : {1.0f, 2.0f, 3.0f}) {
        ActionGroup* keyframe = Action::Group(state.get());
        Action::PointerProperty(keyframe, &pose.x, x, 0.5f, 0);
        Action::PointerProperty(keyframe, &pose.y, -x, 0.5f, 0);
    }

    std::vector<float> reached;
    EntityActionSlot part;
    for (int entry = 0; entry < 2; ++entry) {
        ActionSequence* sequence = Action::GetSequence(part);
        *sequence = *state;
        float previous = pose.x;
        // The limit of 20 keeps the test from hanging if the sequence never stops; a pass needs
        // far fewer updates.
        for (int update = 0; update < 20 && sequence->IsRunning(); ++update) {
            sequence->Update(0.5f);
            // The step equals the tween's duration, so each keyframe goes to its end within one
            // update and only the end values show up as changes. The second entry runs from 3 back
            // to 1, which is recorded as well.
            if (pose.x != previous) {
                reached.push_back(pose.x);
                previous = pose.x;
            }
        }
        EXPECT_EQ(pose.y, -3);
    }
    EXPECT_EQ(reached, (std::vector<float>{1, 2, 3, 1, 2, 3}));
    part.Release();

    // The definitions outlive the copies.
    ActionSequence again(*state);
    pose = {};
    // One update for the zero-length delay and two for each of the three groups make 7, so 12 are
    // enough.
    for (int update = 0; update < 12; ++update) {
        again.Update(0.5f);
    }
    EXPECT_EQ(pose.x, 3);
}

}  // namespace
