/*
 * Checks the action steps that reach into script: callbacks, and tweens that read and write script
 * properties. FakeScriptCalls takes the place of the script system and logs each call, so most
 * tests compare the whole log and thereby both the values and the order. Its onCall hook runs
 * inside a call, which lets a test change a sequence while that sequence is in the middle of
 * starting or updating a step. The last test runs with no script calls installed.
 */
#include "FakeScriptCalls.hpp"

#include "gameplay/actions/Action.hpp"
#include "gameplay/actions/ActionGroup.hpp"
#include "gameplay/actions/ActionSequence.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// The fake installs itself when the fixture is built and uninstalls itself when the fixture goes.
// Sequences local to a test body are destroyed before that.
class ScriptStepTest : public testing::Test {
protected:
    FakeScriptCalls script;

    void UpdateTimes(ActionSequence& sequence, int updates, float dt) {
        for (int update = 0; update < updates; ++update) {
            sequence.Update(dt);
        }
    }
};

TEST_F(ScriptStepTest, ARealTweenPassesEachEasedValueAndThenItsEndToTheSetter) {
    const Mivra::Any alpha = script.NewProperty("alpha");
    ActionSequence sequence;
    Action::Property(&sequence, alpha, 10.0f, 1, 0);
    // The sequence is idle, so the tween starts inside Property and calls the getter there, before
    // the first update.
    EXPECT_EQ(script.log, (Log{"get alpha"}));

    std::vector<bool> done;
    for (int update = 0; update < 4; ++update) {
        sequence.Update(0.25f);
        done.push_back(sequence.GetAction().IsDone());
    }
    // The fourth update passes two values: the eased one for 0.75 s, then the end, because its dt
    // completes the second.
    EXPECT_EQ(script.log, (Log{"get alpha", "set alpha 0", "set alpha 2.5", "set alpha 5", "set alpha 7.5", "set alpha 10"}));
    EXPECT_EQ(done, (std::vector<bool>{false, false, false, true}));
}

TEST_F(ScriptStepTest, VectorAndIntegerTweensStartFromTheGetterAndPassTheirOwnValueKinds) {
    const Mivra::Any position = script.NewProperty("position", {1, 2, 3, 0});
    const Mivra::Any count = script.NewProperty("count");
    ActionSequence sequence;
    ActionGroup* group = Action::Group(&sequence);
    Action::Property(group, position, Vec3{3, 2, 1}, 1, 0);
    Action::Property(group, count, 3, 1, 0);
    // Used up by the group's zero-length delay; the getters are called in the next update, when
    // the group starts.
    sequence.Update(0.25f);
    UpdateTimes(sequence, 5, 0.25f);

    // An Integer is eased as a Real and passed truncated toward zero.
    EXPECT_EQ(script.log, (Log{"get position", "get count",
                               "set position 1 2 3", "set count 0",
                               "set position 1.5 2 2.5", "set count 0",
                               "set position 2 2 2", "set count 1",
                               "set position 2.5 2 1.5", "set position 3 2 1", "set count 2", "set count 3"}));
}

TEST_F(ScriptStepTest, AnIntegerTweenEndsAtItsExactEndEvenWhereAFloatCannotHoldIt) {
    // 16777217 is 2^24 + 1, the first whole number that a single precision float cannot hold; it
    // would round to 16777216. The end therefore has to reach the setter as an integer and not
    // through the ease.
    const Mivra::Any score = script.NewProperty("score", {16777200});
    ActionSequence sequence;
    Action::Property(&sequence, score, 16777217, 1, 0);
    UpdateTimes(sequence, 2, 0.5f);
    EXPECT_EQ(script.log, (Log{"get score", "set score 16777200", "set score 16777208", "set score 16777217"}));
}

TEST_F(ScriptStepTest, AZeroDurationTweenCallsTheSetterOnceWithItsEndValue) {
    const Mivra::Any count = script.NewProperty("count", {7});
    ActionSequence sequence;
    Action::Property(&sequence, count, 3, 0, 0);
    sequence.Update(0.25f);
    // The start value 7 is read but not passed back: the single update goes straight to the end.
    EXPECT_EQ(script.log, (Log{"get count", "set count 3"}));
    EXPECT_TRUE(sequence.GetAction().IsDone());
}

TEST_F(ScriptStepTest, ACallStepCallsItsCallbackOnceWhenItStartsAndFinishesAtOnce) {
    const Mivra::Any first = script.NewCallback("First");
    const Mivra::Any second = script.NewCallback("Second");
    ActionSequence sequence;
    Action::Call(&sequence, first);
    EXPECT_EQ(script.log, (Log{"call First"})) << "an idle sequence starts it inside the call that adds it";
    Action::Call(&sequence, second);
    Action::Delay(&sequence, 1);

    // The next step starts in the next update.
    sequence.Update(0.1f);
    EXPECT_EQ(script.log, (Log{"call First", "call Second"}));
    // Two seconds in steps of 0.1 are enough for the 1 s delay to end and the sequence to stop.
    // The check below needs it idle, since a step added now would start at once and make it run
    // again.
    UpdateTimes(sequence, 20, 0.1f);
    EXPECT_EQ(script.log, (Log{"call First", "call Second"}));

    // Something other than a delegate adds no step.
    Action::Call(&sequence, script.NewProperty("not a callback"));
    EXPECT_FALSE(sequence.IsRunning());
}

TEST_F(ScriptStepTest, AGroupWithACallWaitsForItsLongestStep) {
    ActionSequence sequence;
    ActionGroup* group = Action::Group(&sequence);
    Action::Call(group, script.NewCallback("Ping"));
    Action::Delay(group, 1);
    sequence.Update(0.5f);
    sequence.Update(0.5f);
    // The first update went to the group's zero-length delay. The second started the group, which
    // made the call and brought the delay to 0.5 s, so the group still waits.
    EXPECT_EQ(script.log, (Log{"call Ping"}));
    EXPECT_FALSE(group->IsFinished());
    sequence.Update(0.5f);
    EXPECT_TRUE(group->IsFinished());
}

TEST_F(ScriptStepTest, ALoopingSequenceCallsItsCallbackEachTimeTheStepStarts) {
    ActionSequence sequence;
    sequence.ClearActions = false;
    sequence.Looping = true;
    // The first step added to an idle sequence starts at once and is never queued, so it would not
    // repeat. This empty delay takes that place, and the call and the 1 s delay go into the queue
    // that loops.
    Action::Delay(&sequence, 0);
    Action::Call(&sequence, script.NewCallback("Tick"));
    Action::Delay(&sequence, 1);
    UpdateTimes(sequence, 7, 1);
    // Update 1 ends the empty delay. The call then starts in updates 2, 4 and 6, with the 1 s
    // delay in between.
    EXPECT_EQ(script.log, (Log{"call Tick", "call Tick", "call Tick"}));
}

// Definitions hold references to their callbacks' and properties' objects until they go:
// after their start when the sequence owns them, by Clear, or with the sequence.
TEST_F(ScriptStepTest, DefinitionsReleaseTheirScriptObjectsWhenTheyGo) {
    const Mivra::Any callback = script.NewCallback("Done");
    const Mivra::Any alpha = script.NewProperty("alpha");
    // The one reference is that of the test's own Any, so any count above 1 below comes from the
    // sequence.
    ASSERT_EQ(FakeScriptCalls::References(callback), 1);

    auto sequence = std::make_unique<ActionSequence>();
    Action::Delay(sequence.get(), 1);
    Action::Call(sequence.get(), callback);
    Action::Property(sequence.get(), alpha, 1.0f, 1, 0);
    EXPECT_EQ(FakeScriptCalls::References(callback), 2);
    EXPECT_EQ(FakeScriptCalls::References(alpha), 2);

    // The first update ends the delay. The second starts the call, and its definition is dropped
    // as it starts, while the alpha tween is still queued.
    UpdateTimes(*sequence, 2, 1);
    EXPECT_EQ(FakeScriptCalls::References(callback), 1) << "started and dropped";
    // The tween never started; clearing the queue is what releases its property.
    sequence->Clear();
    EXPECT_EQ(FakeScriptCalls::References(alpha), 1);

    sequence->ClearActions = false;
    // The sequence is idle after Clear, so this tween starts at once and is not queued. The
    // callback added next is queued, so the two checks cover a running step and a waiting
    // definition.
    Action::Property(sequence.get(), alpha, 1.0f, 1, 0);
    Action::Call(sequence.get(), callback);
    EXPECT_EQ(FakeScriptCalls::References(alpha), 2) << "the running tween holds its own copy";
    EXPECT_EQ(FakeScriptCalls::References(callback), 2);
    sequence.reset();
    EXPECT_EQ(FakeScriptCalls::References(alpha), 1);
    EXPECT_EQ(FakeScriptCalls::References(callback), 1);
}

// A callback that restarts its own sequence (clears it and adds new steps) while the sequence
// starts that callback's step.
TEST_F(ScriptStepTest, ACallbackMayRestartTheSequenceThatStartsIt) {
    float value = 0;
    ActionSequence sequence;
    script.onCall = [&](const std::string& entry) {
        if (entry == "call Restart") {
            // Runs while Update is still starting the Restart step. Clear removes the queued
            // Dropped callback and leaves the sequence idle, so the tween starts right here and
            // Later waits behind it.
            sequence.Clear();
            Action::PointerProperty(&sequence, &value, 4, 1, 0);
            Action::Call(&sequence, script.NewCallback("Later"));
        }
    };
    // Keeps the sequence busy so that Restart is queued and started by Update, not inside the Call
    // that adds it.
    Action::Delay(&sequence, 0);
    Action::Call(&sequence, script.NewCallback("Restart"));
    Action::Call(&sequence, script.NewCallback("Dropped"));

    UpdateTimes(sequence, 6, 0.5f);
    EXPECT_EQ(script.log, (Log{"call Restart", "call Later"}));
    EXPECT_EQ(value, 4);
}

TEST_F(ScriptStepTest, ASetterThatStartsAnotherStepEndsTheTweenThatCalledIt) {
    const Mivra::Any alpha = script.NewProperty("alpha");
    const Mivra::Any beta = script.NewProperty("beta");
    ActionSequence sequence;
    script.onCall = [&](const std::string& entry) {
        if (entry == "set alpha 5") {
            // Runs inside alpha's setter, in the middle of the tween's own update. Beta starts at
            // once, which is why its getter is logged before that update returns.
            sequence.Clear();
            Action::Property(&sequence, beta, 1.0f, 0, 0);
        }
    };
    Action::Property(&sequence, alpha, 10.0f, 1, 0);
    sequence.Update(0.5f);
    sequence.Update(0.5f);
    // Without the restart this update would also have passed the end value 10. The tween must
    // notice after the setter returns that it is no longer the running step, and must not finish
    // in beta's place.
    EXPECT_EQ(script.log, (Log{"get alpha", "set alpha 0", "set alpha 5", "get beta"})) << "alpha's time ran out in this update";
    sequence.Update(0.5f);
    EXPECT_EQ(script.log.back(), "set beta 1");
    EXPECT_EQ(script.log.size(), 5u);
}

TEST_F(ScriptStepTest, ASequencePropertyIsClearedOrGivenANewSequence) {
    const Mivra::Any holder = script.NewProperty("Actions");
    // The property holds no sequence yet, so the getter yields null and a new one is stored
    // through the setter.
    ActionSequence* made = Action::Sequence(holder);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(script.StoredSequence(holder), made);
    Action::Delay(made, 1);
    Action::Delay(made, 1);

    // Now the getter finds the sequence, so it is cleared and returned: one delay was running and
    // one queued, and no second set is logged.
    EXPECT_EQ(Action::Sequence(holder), made);
    EXPECT_FALSE(made->IsRunning());
    EXPECT_EQ(script.log, (Log{"get Actions", "set Actions to a new sequence", "get Actions"}));
}

TEST(ScriptSteps, WithoutScriptCallsStepsKeepTheirTimingAndCallNothing) {
    // This is a plain TEST without the fixture, so it relies on earlier fixtures having
    // uninstalled their fake.
    ASSERT_EQ(ActionScriptCalls::Installed(), nullptr);
    Mivra::TypeStore store;
    Mivra::Delegate delegate;
    const Mivra::Any callback(&delegate, store.Signature({}, nullptr));
    ActionSequence sequence;
    Action::Call(&sequence, callback);
    Action::Property(&sequence, Mivra::Any(), Vec2{1, 2}, 1, 0);
    // The call step started and finished when it was added, so this update starts the tween. It
    // takes its full 1 s, although the empty Any gives it no property to read or write.
    sequence.Update(0.5f);
    EXPECT_FALSE(sequence.GetAction().IsDone());
    sequence.Update(0.5f);
    EXPECT_TRUE(sequence.GetAction().IsDone());
    EXPECT_EQ(Action::Sequence(Mivra::Any()), nullptr);
}

}  // namespace
