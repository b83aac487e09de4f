/*
 * These tests run native functions through Call on a real ExecutableState and check what the call
 * leaves behind: results, frame flags, reference counts, exceptions and time-outs. The fixture
 * registers the natives on a Counter class, and the natives report what they saw through the
 * global observed, which is cleared for each test. Most checks come in two halves, because Invoke
 * runs the native while the destructor of Call releases slots and ends the frame. Hence the inner
 * blocks: what stands after them is checked on a state whose call is gone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "HeapObjects.hpp"
#include "NativeLibrary.hpp"
#include "script/library/Exception.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/Function.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/CallFrame.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/FatalErrorEvent.hpp"
#include "script/vm/OpcodeEvent.hpp"

namespace Mivra {
namespace {

using Vorn::String;

std::string FirstMessage(const ExceptionReport& report) {
    // Objects is indexed only once an exception is known to be pending. With several exceptions
    // only the earliest entry is read, so tests that care about the number check Handles.Size() as
    // well.
    return report.HasPendingException() ? (*report.Objects[0])->Message.Data() : "";
}

// What the natives of these tests saw while they ran.
struct Observed {
    int32_t frameCount = 0;
    int32_t programCounter = 0;
    ExecutableState* runningState = nullptr;
    // One entry for each run of Recurse, in order: the number of frames at that moment, its own
    // included. A refused call adds none.
    std::vector<int32_t> depths;
} observed;

// Scale(factor : Integer, offset : Real) : Real on a Counter: Value * factor + offset.
struct Counter {
    float Value;
};

void Scale(Call& call, ExceptionReport&) {
    // Both values are taken from inside the native because they describe the running call; the
    // running state is null again once the call has ended.
    observed.programCounter = call.GetFrame()->ProgramCounter;
    observed.runningState = ExecutableState::ThreadRunningState;
    Counter* counter = call.Get<Counter*>(Call::ThisIndex);
    call.Set(Call::ReturnIndex, counter->Value * static_cast<float>(call.Get<int32_t>(0)) + call.Get<float>(1));
}

void DoNothing(Call&, ExceptionReport&) {}

// Raises without touching the return slot, the counterpart of EchoAndMaybeFail, which writes its
// result first.
void Fail(Call& call, ExceptionReport& report) { call.GetState()->ThrowException(report, String("failed")); }

// Returns its handle argument, then raises when asked to.
void EchoAndMaybeFail(Call& call, ExceptionReport& report) {
    // The result is written before the raise, so a failing call still leaves a handle in the
    // return slot that someone has to release.
    call.SetHandle(Call::ReturnIndex, *call.GetHandlePointer(0));
    if (call.Get<bool>(1)) call.GetState()->ThrowException(report, String("failed after writing"));
}

// Recurse(maxFrames : Integer): calls itself while fewer frames than maxFrames are on the
// state; when the inner call did not run, it calls once more.
void Recurse(Call& call, ExceptionReport& report) {
    ExecutableState* state = call.GetState();
    // This call's own frame is counted, and one frame lies below the outermost call, so the first
    // entry is 2.
    int32_t frames = static_cast<int32_t>(state->Frames.Size());
    observed.depths.push_back(frames);
    int32_t maxFrames = call.Get<int32_t>(0);
    if (frames >= maxFrames) return;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A refused inner call shows only in that depths did not grow. The report cannot tell,
        // since an error from an earlier attempt stays in it.
        size_t ranBefore = observed.depths.size();
        // The inner call lives for one attempt, so the frame of a refused call is gone before the
        // retry and both attempts start at the same depth.
        Call inner(call.GetFunction(), state);
        inner.Set(0, maxFrames);
        inner.Invoke(report);
        if (observed.depths.size() != ranBefore) return;
    }
}

// In milliseconds. It only moves forward and is not set back between tests, so a test may rely on
// the time spent but not on the value itself.
int64_t fakeNow = 0;
int64_t ReadFakeClock() { return fakeNow; }

// Spend(milliseconds : Integer) lets the fake clock run.
void Spend(Call& call, ExceptionReport&) { fakeNow += call.Get<int32_t>(0); }

// Member order matters here: natives comes first because the initializers after it register
// through it, and state follows the functions, so it is destroyed before natives. The heap count
// is taken last, from a state that is already complete.
class CallTest : public testing::Test {
protected:
    CallTest() {
        // The body runs after all member initializers, so every class and function is registered
        // by the time the library is finished.
        natives.Finish();
        observed = {};
    }

    Handle NewCounter(float value) {
        ExceptionReport report;
        // The handle returned holds the only reference to the object, which is the 1 that the
        // tests count up from.
        Handle counter = state.AllocateHeapObject(counterType, report, 0);
        static_cast<Counter*>(counter.Dereference())->Value = value;
        return counter;
    }

    NativeLibrary natives;
    BoundType* counterType = natives.Class("Counter");
    BoundType* integer = TypeId<int32_t>();
    Function* scale = natives.Method(counterType, "Scale", Scale,
                                     TwoParameters(integer, String("factor"), TypeId<float>(), String("offset")),
                                     TypeId<float>());
    Function* doNothing = natives.Method(counterType, "DoNothing", DoNothing);
    Function* fail = natives.Static(counterType, "Fail", Fail, {}, integer);
    Function* echo = natives.Static(counterType, "Echo", EchoAndMaybeFail,
                                    TwoParameters(counterType, String("value"), TypeId<bool>(), String("fail")),
                                    counterType);
    Function* recurse = natives.Static(counterType, "Recurse", Recurse, OneParameter(integer));
    Function* spend = natives.Static(counterType, "Spend", Spend, OneParameter(integer));
    // Runs after the locals of the test body are gone but before the members are destroyed, so the
    // heap can still be asked. A reference that a call failed to release shows up here as a
    // surplus object.
    ~CallTest() override { EXPECT_EQ(heap.GetLiveCount(), objectsAtStart) << "every object of the test is gone"; }

    ExecutableState state;
    // The state's recycled frames and scopes keep their storage, so only its objects are counted.
    HeapManager& heap = static_cast<HeapManager&>(*state.HeapObjects);
    // Must stay below heap, which it reads while the members are initialized.
    uint32_t objectsAtStart = heap.GetLiveCount();
};

TEST_F(CallTest, ANativeReadsItsArgumentsAndThisAndWritesItsResult) {
    Handle counter = NewCounter(2.5f);
    {
        Call call(scale, &state);
        call.SetHandle(Call::ThisIndex, counter);
        call.Set(0, int32_t{4});
        call.Set(1, 0.25f);
        // One reference is the local handle, the other the this slot of the call.
        EXPECT_EQ(ReferenceCount(counter), 2);
        // The low bits record the written arguments, bit 0 for factor and bit 1 for offset.
        // Comparing the whole word also shows that no other flag is set before Invoke.
        EXPECT_EQ(call.GetFrame()->Flags, CallFrame::ThisWritten | 0b11u);
        ExceptionReport report;
        call.Invoke(report);
        EXPECT_FALSE(report.HasPendingException());
        // 2.5 * 4 + 0.25 = 10.25, exact in a float, so plain equality is enough.
        EXPECT_EQ(call.Get<float>(Call::ReturnIndex), 10.25f);
        EXPECT_EQ(call.GetFrame()->ProgramCounter, CallFrame::NativeCode);
        EXPECT_EQ(state.Frames.Size(), 2u);
    }
    EXPECT_EQ(observed.programCounter, CallFrame::NativeCode);
    EXPECT_EQ(observed.runningState, &state);
    EXPECT_EQ(ExecutableState::ThreadRunningState, nullptr);
    EXPECT_EQ(ReferenceCount(counter), 1) << "the call released its this";
    EXPECT_TRUE(state.IsIdle());
}

TEST_F(CallTest, AMemberCallOnANullObjectRaisesAndDoesNotRun) {
    Handle counter = NewCounter(1.0f);
    Handle deleted(counter);
    ASSERT_TRUE(counter.Delete());
    // Two ways to be null: a handle that never had an object, and one whose object was deleted
    // through another handle.
    for (const Handle& target : {Handle(), deleted}) {
        Call call(scale, &state);
        call.SetHandle(Call::ThisIndex, target);
        call.Set(0, int32_t{1});
        call.Set(1, 0.0f);
        ExceptionReport report;
        call.Invoke(report);
        EXPECT_EQ(FirstMessage(report),
                  "Attempted to access a member of a null handle: Attempted to call a member function on a null object");
        // The native never ran, so the return slot holds no result and must not be destroyed with
        // the call.
        EXPECT_NE(call.GetFrame()->Flags & CallFrame::KeepReturn, 0u);
        EXPECT_EQ(call.GetFrame()->Flags & CallFrame::Entered, 0u);
    }
    // Still the null set by the fixture, because Scale would have stored its state here.
    EXPECT_EQ(observed.runningState, nullptr);
}

TEST_F(CallTest, ADelegateCallHoldsOneReferenceToItsThisForTheCall) {
    Handle counter = NewCounter(1.0f);
    Delegate delegate;
    delegate.CalledFunction = doNothing;
    delegate.This = counter;
    EXPECT_EQ(ReferenceCount(counter), 2);
    {
        Call call(delegate, &state);
        // The local handle, the delegate's This and the this slot of the call make three.
        EXPECT_EQ(ReferenceCount(counter), 3);
        EXPECT_EQ(*call.GetHandlePointer(Call::ThisIndex), counter);
        ExceptionReport report;
        call.Invoke(report);
        EXPECT_FALSE(report.HasPendingException());
    }
    EXPECT_EQ(ReferenceCount(counter), 2);
}

TEST_F(CallTest, CallDestructionDestroysTheSlotsThatTheFlagsLeaveToIt) {
    struct Case {
        const char* what;
        bool fail;
        uint32_t extraFlags;
        int32_t countAfter;
    };
    const Case cases[] = {
        {"a normal return releases argument and result", false, 0, 1},
        {"a result written before the raise is released too", true, 0, 1},
        {"a caller that manages the slots keeps both", false, CallFrame::CallerManagesSlots, 3},
    };
    for (const Case& c : cases) {
        Handle counter = NewCounter(1.0f);
        {
            Call call(echo, &state);
            call.SetHandle(0, counter);
            call.Set(1, c.fail);
            ExceptionReport report;
            call.Invoke(report);
            EXPECT_EQ(report.HasPendingException(), c.fail) << c.what;
            EXPECT_EQ(call.GetFrame()->Flags & CallFrame::KeepReturn, 0u) << c.what;
            // The local handle, the argument slot and the return slot each hold a reference,
            // whether or not the native raised after writing.
            EXPECT_EQ(ReferenceCount(counter), 3) << c.what;
            // Added after Invoke and before the end of the block, since the destructor of Call is
            // what reads the flags.
            call.GetFrame()->Flags |= c.extraFlags;
        }
        EXPECT_EQ(ReferenceCount(counter), c.countAfter) << c.what;
        // With CallerManagesSlots the references of argument and result outlive the call, and no
        // handle remains to release them. Setting the count back to 1 lets counter free the
        // object, so that the fixture finds its heap as it was.
        if (c.countAfter == 3) {
            auto* slot = reinterpret_cast<HeapSlot*>(counter.GetDataWord(1));
            slot->ReferenceCount = 1;
        }
    }
}

TEST_F(CallTest, ANativeThatRaisesWithoutWritingItsResultLeavesTheResultAlone) {
    Call call(fail, &state);
    ExceptionReport report;
    call.Invoke(report);
    EXPECT_EQ(FirstMessage(report), "failed");
    // The flag stays set because the native wrote nothing; compare the echo case above, where a
    // write before the raise clears it.
    EXPECT_NE(call.GetFrame()->Flags & CallFrame::KeepReturn, 0u);
}

TEST_F(CallTest, TheRecursionLimitRaisesOnceUntilTheStateIsIdleAgain) {
    // The second run must raise again, which shows that the error mark was cleared when the state
    // became idle after the first.
    for (int run = 0; run < 2; ++run) {
        observed.depths.clear();
        ExceptionReport report;
        {
            Call call(recurse, &state);
            // Depths run 2, 3, ... 40, which is 39 entries. The call made at 40 frames is refused
            // and raises, its retry runs as the 40th entry at 41 frames, and there maxFrames ends
            // the recursion.
            call.Set(0, int32_t{41});
            call.Invoke(report);
        }
        EXPECT_EQ(report.Handles.Size(), 1u) << "run " << run;
        EXPECT_EQ(FirstMessage(report),
                  "Maximum recursion depth reached (too many function called inside of other functions)");
        ASSERT_EQ(observed.depths.size(), 40u) << "the call made at 40 frames did not run";
        EXPECT_EQ(observed.depths[38], 40);
        EXPECT_EQ(observed.depths.back(), 41) << "the retry beyond the limit ran without an error";
        EXPECT_TRUE(state.IsIdle());
        EXPECT_FALSE(state.StackErrorRaised);
    }
}

TEST_F(CallTest, ARefusedCallLeavesTheStaleBytesOfItsReturnSlotAlone) {
    Handle counter = NewCounter(1.0f);
    ExceptionReport report;
    // A finished call leaves its result's bytes behind in the stack, where the next call's
    // return slot lies.
    {
        Call call(echo, &state);
        call.SetHandle(0, counter);
        call.Set(1, false);
        call.Invoke(report);
    }
    ASSERT_EQ(ReferenceCount(counter), 1);
    // One frame lies on the idle state already, so at this limit even an outermost call is
    // refused.
    state.RecursionLimit = 1;
    {
        Call call(echo, &state);
        call.SetHandle(0, counter);
        call.Set(1, false);
        call.Invoke(report);
        EXPECT_EQ(FirstMessage(report),
                  "Maximum recursion depth reached (too many function called inside of other functions)");
    }
    state.RecursionLimit = ExecutableState::DefaultRecursionLimit;
    EXPECT_FALSE(counter.IsNull());
    // Releasing the stale handle bytes as if they were a result would take away the last reference
    // and leave counter null.
    EXPECT_EQ(ReferenceCount(counter), 1) << "only the argument was released";
}

// At the default limit, and at a lower one set later, whose frames lie on stack filled already.
TEST_F(CallTest, AFrameEndingAtTheSoftStackLimitRaisesTheStackError) {
    for (uint32_t limit : {ExecutableState::DefaultSoftStackLimit, 4096u}) {
        state.SetSoftStackLimit(limit);
        // One alignment step below the limit still runs; a frame that ends exactly at the limit is
        // refused.
        for (uint32_t size : {limit - ExecutableState::FrameAlignment, limit}) {
            // Overwriting the computed size places the end of the frame where the test wants it,
            // without a function that really has so many locals.
            doNothing->RequiredStackSize = size;
            ExceptionReport report;
            Handle counter = NewCounter(1.0f);
            {
                Call call(doNothing, &state);
                call.SetHandle(Call::ThisIndex, counter);
                call.Invoke(report);
            }
            bool atLimit = size == limit;
            EXPECT_EQ(report.HasPendingException(), atLimit) << size;
            if (atLimit) {
                EXPECT_EQ(FirstMessage(report),
                          "The stack ran out of space (too many function called inside of other functions)");
            }
            EXPECT_EQ(ReferenceCount(counter), 1) << "the unrun call released its this";
        }
    }
    state.SetSoftStackLimit(ExecutableState::DefaultSoftStackLimit);
}

TEST_F(CallTest, ADefaultTimeoutIsPushedForTheOutermostCallAndCheckedWhenItEnds) {
    state.Timer = ElapsedTimer(ReadFakeClock);
    state.DefaultTimeout = 3;
    for (int32_t spent : {3000, 3001}) {
        // Must outlive the call: the time-out is raised into this report when the call is
        // destroyed, after Invoke has returned.
        ExceptionReport report;
        {
            Call call(spend, &state);
            // The constructor of Call pushes the time-out, so it is there before Invoke. The 3
            // seconds become a limit of 3000 milliseconds.
            EXPECT_EQ(state.Timeouts.Size(), 1u);
            EXPECT_EQ(state.Timeouts.Back()->Limit, 3000);
            call.Set(0, spent);
            call.Invoke(report);
            EXPECT_FALSE(report.HasPendingException());
        }
        EXPECT_EQ(state.Timeouts.Size(), 0u);
        // The limit itself is still allowed: 3000 spent passes, 3001 raises.
        EXPECT_EQ(FirstMessage(report),
                  spent > 3000 ? "Exceeded the allowed execution time of 3 second(s). Use the timeout statement to "
                                 "increase allowed time"
                               : "")
            << spent;
    }
}

bool stopAsked = false;
bool StopAsked() { return stopAsked; }

// A host's stop test puts every call it makes on an idle state under a bound of its own, below the
// default time-out; the bound goes with the call, and the test, asked once time has passed, stops
// the call when it says so.
TEST_F(CallTest, AStopTestBoundsEachOutermostCallUntilItEnds) {
    state.Timer = ElapsedTimer(ReadFakeClock);
    state.StopTest = &StopAsked;
    state.DefaultTimeout = 3;
    for (bool stop : {false, true}) {
        stopAsked = stop;
        ExceptionReport report;
        {
            Call call(spend, &state);
            ASSERT_EQ(state.Timeouts.Size(), 2u);
            EXPECT_TRUE(state.Timeouts[0]->IsBound);
            EXPECT_EQ(state.Timeouts[0]->Ends, &StopAsked);
            EXPECT_FALSE(state.Timeouts[1]->IsBound);
            // 10 of the 3000 milliseconds allowed, so the default time-out cannot be what stops
            // the call.
            call.Set(0, 10);
            call.Invoke(report);
        }
        EXPECT_EQ(state.Timeouts.Size(), 0u);
        EXPECT_EQ(FirstMessage(report), stop ? ExecutableState::StoppedByHostMessage : "") << stop;
    }
}

// Records every "EnterFunction" and "ExitFunction" it hears.
std::vector<std::string> frameEvents;
void RecordFrameEvent(OpcodeEvent* event) {
    // An entry reads like "EnterFunction Spend pc -1", with " located" appended when the event
    // carries a source location.
    frameEvents.push_back(std::string(event->EventName.Data()) + " " + event->CalledFunction->Name.Data() + " pc " +
                          std::to_string(event->ProgramCounter) + (event->Location != nullptr ? " located" : ""));
}

TEST_F(CallTest, DebugEventsFollowEveryEnteredCall) {
    ConnectStaticFunction(&state, String("EnterFunction"), RecordFrameEvent);
    ConnectStaticFunction(&state, String("ExitFunction"), RecordFrameEvent);
    frameEvents.clear();
    for (bool debugEvents : {false, true}) {
        state.SetDebugEvents(debugEvents);
        Call call(spend, &state);
        call.Set(0, int32_t{0});
        ExceptionReport report;
        call.Invoke(report);
    }
    // Exactly one pair: the first round, with debug events off, adds nothing, and neither event of
    // a native has a location.
    EXPECT_EQ(frameEvents, (std::vector<std::string>{"EnterFunction Spend pc -1", "ExitFunction Spend pc -2"}));
}

// Counts the fatal errors it hears.
int fatalErrors = 0;
void CountFatalError(FatalErrorEvent*) { ++fatalErrors; }

TEST_F(CallTest, ACallAtTwiceTheRecursionLimitIsRefusedEveryTime) {
    ConnectStaticFunction(&state, String("FatalError"), CountFatalError);
    fatalErrors = 0;
    // Refusals come at 2 frames, once, and then at 4. The first inner call raises and its retry
    // runs at 3 frames; that one's inner call runs at 4; there both attempts are refused, each
    // with its own error. This gives the depths 2, 3, 4 and three exceptions, long before
    // maxFrames is reached.
    state.RecursionLimit = 2;
    ExceptionReport report;
    {
        Call call(recurse, &state);
        call.Set(0, int32_t{10});
        call.Invoke(report);
    }
    // Restored before the checks, so that a failing ASSERT cannot leave the low limit in place.
    state.RecursionLimit = ExecutableState::DefaultRecursionLimit;
    EXPECT_EQ(observed.depths, (std::vector<int32_t>{2, 3, 4}))
        << "the retry past the limit ran, the calls made at four frames did not";
    ASSERT_EQ(report.Handles.Size(), 3u) << "the first error, then one for each call at the ceiling";
    for (Exception* raised : report.Objects)
        EXPECT_STREQ(raised->Message.Data(),
                     "Maximum recursion depth reached (too many function called inside of other functions)");
    EXPECT_EQ(fatalErrors, 0);
    EXPECT_TRUE(state.IsIdle());
}

}  // namespace
}  // namespace Mivra
