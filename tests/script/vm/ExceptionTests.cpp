/*
 * Checks what a raised exception carries, who hears it and how its stack trace is turned into
 * text. Native functions stand in for a script call chain: Outer calls Inner, both raise, and Hear
 * is connected to the state's UnhandledException event to log each raise. The fixture constructor
 * has to store the functions in globals before a test runs, because the native callbacks receive
 * just the call and the report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NativeLibrary.hpp"
#include "script/compiler/TokenStore.hpp"
#include "script/library/Exception.hpp"
#include "script/types/Function.hpp"
#include "script/types/Library.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionEvent.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExceptionText.hpp"
#include "script/vm/ExecutableState.hpp"

namespace Mivra {
namespace {

using Vorn::String;

Function* innerFunction = nullptr;
Function* pendingFunction = nullptr;

// Raises from a call that is pushed but not yet started, then through a finished inner call.
void Inner(Call& call, ExceptionReport& report) {
    ExecutableState* state = call.GetState();
    // Pushes a frame above Inner's own that has not been invoked, so the trace taken by the raise
    // below has a frame to leave out.
    Call pending(pendingFunction, state);
    state->ThrowException(report, String("inner failure"));
}

// Stands for a script function at the instruction at offset 8, which calls Inner.
void Outer(Call& call, ExceptionReport& report) {
    call.GetFrame()->ProgramCounter = 8;
    {
        // The block pops Inner's frame before the second raise, so that trace holds Outer alone.
        Call inner(innerFunction, call.GetState());
        inner.Invoke(report);
    }
    if (report.HasPendingException()) call.GetState()->ThrowException(report, String("outer failure"));
}

void Pending(Call&, ExceptionReport&) {}

std::vector<std::string> heard;
void Hear(ExceptionEvent* event) {
    heard.push_back(std::string(event->RaisedException->Message.Data()) + " with " +
                    std::to_string(event->RaisedException->Trace.Entries.Size()) + " entries");
}

class RaiseTest : public testing::Test {
protected:
    RaiseTest() {
        innerFunction = natives.Static(owner, "Inner", Inner);
        pendingFunction = natives.Static(owner, "Pending", Pending);
        natives.Finish();
        outer->AddInstruction(8, location);
        heard.clear();
        ConnectStaticFunction(&state, String("UnhandledException"), Hear);
    }

    static NodeLocation MakeLocation() {
        TokenStore store;
        // Every line of the entry starts the text.
        TokenEntry* kept = store.AddEntry(CodeEntry{String(), String("Game.mv"), nullptr});
        kept->LineStarts.Resize(13);
        Token token;
        token.Entry = kept;
        token.Line = 12;
        token.Start = 4;
        token.CharacterShift = 0;
        NodeLocation made(token);
        made.NameScope(String(), String(), String("Update"));
        return made;
    }

    NativeLibrary natives;
    BoundType* owner = natives.Class("Game");
    // Registered while the members are initialised, in declaration order, and therefore before
    // natives.Finish in the constructor body.
    Function* outer = natives.Static(owner, "Outer", Outer);
    NodeLocation location = MakeLocation();
    ExecutableState state;
};

TEST_F(RaiseTest, ExceptionsCarryTheFramesOldestFirstAndEveryRaiseIsHeardOnce) {
    ExceptionReport report;
    {
        Call call(outer, &state);
        call.Invoke(report);
    }
    ASSERT_EQ(report.Handles.Size(), 2u);
    // The first raise sees Outer and Inner, the second sees Outer only, and the list has one line
    // for each raise although the report keeps both.
    EXPECT_EQ(heard, (std::vector<std::string>{"inner failure with 2 entries", "outer failure with 1 entries"}));

    const StackTrace& trace = (*report.Objects[0])->Trace;
    ASSERT_EQ(trace.Entries.Size(), 2u) << "the pending call is left out";
    const CodeLocation& script = trace.Entries[0]->Location;
    EXPECT_EQ(trace.Entries[0]->CalledFunction, outer);
    EXPECT_FALSE(script.IsNative);
    EXPECT_EQ(script.Origin, String("Game.mv"));
    EXPECT_EQ(script.PrimaryLine, 12);
    const CodeLocation& native = trace.Entries[1]->Location;
    EXPECT_TRUE(native.IsNative);
    EXPECT_EQ(native.Origin, String("Natives"));
    EXPECT_EQ(native.LibraryName, String("Natives"));
    EXPECT_EQ(native.ClassName, String("Game"));
    EXPECT_EQ(native.FunctionName, String("Inner"));
    EXPECT_EQ(native.PrimaryLine, 1);
    // The newest entry, Inner, is native, so the search goes back to Outer's script location.
    EXPECT_EQ(trace.GetMostRecentNonNativeLocation().Origin, String("Game.mv"));
    EXPECT_EQ((*report.Objects[1])->Message, String("outer failure"));
}

TEST_F(RaiseTest, AFrameThatHasNotStartedIsReportedOnlyWhenItIsTheOnlyOne) {
    StackTrace trace;
    {
        // With no started frame above the base, the pending one is reported; in the test above it
        // was skipped.
        Call pending(pendingFunction, &state);
        state.GetStackTrace(trace);
    }
    ASSERT_EQ(trace.Entries.Size(), 1u);
    EXPECT_TRUE(trace.Entries[0]->Location.IsNative);
    EXPECT_EQ(trace.Entries[0]->Location.FunctionName, String("Pending"));

    StackTrace empty;
    state.GetStackTrace(empty);
    EXPECT_EQ(empty.Entries.Size(), 0u);
    // An empty trace still gives a location, with a placeholder as its origin.
    EXPECT_EQ(empty.GetMostRecentNonNativeLocation().Origin, String("<Unknown>"));
}

TEST(ExceptionTextTest, IsTheBannerTheTraceLinesTheMessageAndTheClosingLine) {
    const std::string banner = "********************** Mivra Exception **********************\n";
    const std::string closing = std::string(61, '*') + "\n";
    // 61 characters and the newline, so the banner and the closing row of stars are equally wide.
    ASSERT_EQ(banner.size(), 62u);
    Exception exception;
    StackTraceEntry* first = exception.Trace.Entries.PushBack();
    first->Location.Origin = String("Game.mv");
    first->Location.PrimaryLine = 3;
    first->Location.PrimaryCharacter = 9;
    first->Location.FunctionName = String("Update");
    StackTraceEntry* second = exception.Trace.Entries.PushBack();
    second->Location.Origin = String("Core");
    const std::string traceLines =
        "  In Game.mv at line 3, character 9 (within function Update)\n  In Core at line 1, character 1\n";

    EXPECT_EQ(ExceptionText(exception, 0).Data(), banner + traceLines + closing) << "no message line";
    EXPECT_EQ(FormatStackTrace(exception.Trace, 1).Data(),
              std::string("  File \"Game.mv\", line 3, in Update\n  File \"Core\", line 1\n"));
    EXPECT_EQ(FormatStackTrace(exception.Trace, 2).Data(), std::string("  Game.mv(3) in Update\n  Core(1)\n"));
    // A format number with no layout of its own gives an empty line for each of the two entries.
    EXPECT_EQ(FormatStackTrace(exception.Trace, 7).Data(), std::string("\n\n"));

    exception.Message = String("Attempted to divide by zero");
    EXPECT_EQ(ExceptionText(exception, 0).Data(), banner + traceLines + "Attempted to divide by zero\n" + closing);
    exception.Trace.Entries.Clear();
    EXPECT_EQ(ExceptionText(exception, 0).Data(), banner + "Attempted to divide by zero\n" + closing);
}

}  // namespace
}  // namespace Mivra
