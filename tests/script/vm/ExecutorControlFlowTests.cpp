/*
 * Runs hand-assembled functions through the executor to check how control moves within and between
 * them: jumps, scopes, time-outs, stops asked for by the host, errors, records that cannot be
 * executed and the debug events around each step. The time-out tests replace the state's timer
 * with a clock that moves on only when it is read or when Spend pushes it, so they need no real
 * waiting. Natives and event handlers are plain functions, so they leave what they see in globals,
 * which the fixture or the test resets. As in the call tests, declaring, LayOut, assembling and
 * Finish come in that order before anything runs.
 */
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "AssembledPrograms.hpp"
#include "ExecutorFixture.hpp"
#include "script/vm/ElapsedTimer.hpp"
#include "script/vm/OpcodeEvent.hpp"
#include "script/vm/StackTrace.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// The reference counts that Probe saw, of the handle it watches.
Handle watched;
std::vector<int32_t> probed;
// Script code calls this at chosen points, which turns the list into a record of how many handles
// to the object were alive at each of them.
void Probe(Call&, ExceptionReport&) { probed.push_back(ReferenceCount(watched)); }

// A clock that moves on 100 milliseconds at every reading, and counts the readings.
int32_t clockReadings = 0;
// Counts first and answers afterwards: after a reset the first reading gives 100 and the tenth
// 1000. A time-out of one second therefore runs out after about ten readings.
int64_t AdvancingClock() { return int64_t{100} * ++clockReadings; }

// Spend() lets the advancing clock run for 2 seconds.
void Spend(Call&, ExceptionReport&) { clockReadings += 20; }

// The tests compare the whole message with this text, so it has to match the executor's wording to
// the letter, including "second(s)" for a single second.
std::string Exceeded(int seconds) {
    return "Exceeded the allowed execution time of " + std::to_string(seconds) +
           " second(s). Use the timeout statement to increase allowed time";
}

class ControlFlowTest : public ExecutorTest {
protected:
    // Both recorders are globals and would otherwise carry over from the test before.
    ControlFlowTest() {
        probed.clear();
        clockReadings = 0;
    }
    // The global would keep its reference beyond the fixture. This body runs before the base class
    // is destroyed, so the object is let go while the base fixture's members still exist.
    ~ControlFlowTest() override { watched = Handle(); }

    // Count(limit : Integer) : Integer, the counting loop, alone in the program; the state's
    // clock is the advancing one, with no reading counted yet.
    Function* CountingProgram() {
        Function* count = Script("Count", OneParameter(integer), integer);
        LayOut();
        WriteCountingLoop(count);
        Finish();
        state.Timer = ElapsedTimer(AdvancingClock);
        // Reset last, so that a reading made while the timer is being set up does not count.
        clockReadings = 0;
        return count;
    }

    Function* probe = natives.Static(program, "Probe", Probe);
    Function* spend = natives.Static(program, "Spend", Spend);
};

TEST_F(ControlFlowTest, ALoopCountsToItsLimit) {
    Function* count = CountingProgram();
    // The limits 0 and -5 both give 0, which shows that the loop tests its limit before the first
    // round.
    for (auto [limit, expected] : {std::pair{0, 0}, {1, 1}, {1000, 1000}, {-5, 0}}) {
        ExceptionReport report;
        EXPECT_EQ(RunInteger(count, {limit}, report), expected) << limit;
        EXPECT_FALSE(report.HasPendingException());
    }
    EXPECT_EQ(clockReadings, 0) << "no time-out runs, so no jump reads the clock";
}

// While a time-out runs, a jump reads the clock only at intervals: the loop makes two jumps a
// round, and the clock moves on at every reading.
TEST_F(ControlFlowTest, WhileATimeoutRunsJumpsReadTheClockAtIntervals) {
    Function* count = CountingProgram();
    // The loop's own code begins no time-out; the default puts one around the call, which is what
    // makes its jumps look at the clock.
    state.DefaultTimeout = 1000;
    constexpr int32_t Rounds = 100000;
    ExceptionReport report;
    EXPECT_EQ(RunInteger(count, {Rounds}, report), Rounds);
    EXPECT_FALSE(report.HasPendingException());
    // 100000 rounds make 200000 jumps. If the interval were 1000 jumps, for example, that would
    // allow 200 to 203 readings; the 3 leave room for readings that do not come from the loop's
    // intervals.
    EXPECT_GE(clockReadings, 2 * Rounds / ExecutableState::JumpsPerClockReading);
    EXPECT_LE(clockReadings, 2 * Rounds / ExecutableState::JumpsPerClockReading + 3);
}

bool stopAsked = false;
int32_t stopQuestions = 0;
// The eleventh question is the first one answered with true. While no stop is asked, the && ends
// early and the questions are not even counted.
bool StopAfterTenQuestions() { return stopAsked && ++stopQuestions > 10; }

// A host's stop test ends a loop that no timeout block holds, at a jump, and every call that it
// makes on the idle state afterwards runs under a bound of its own.
TEST_F(ControlFlowTest, AStopTestEndsALoopWithoutATimeoutBlock) {
    Function* count = CountingProgram();
    state.StopTest = &StopAfterTenQuestions;
    // The stopped run comes first, so the second one shows that the same state can still finish a
    // loop after a stop. The limit of 2000000000 still fits into an int32_t and is far more than
    // the loop gets through before the eleventh question; the stopped call yields 0.
    for (bool stop : {true, false}) {
        stopAsked = stop;
        stopQuestions = 0;
        ExceptionReport report;
        EXPECT_EQ(RunInteger(count, {stop ? 2000000000 : 100000}, report), stop ? 0 : 100000);
        EXPECT_EQ(FirstMessage(report), stop ? ExecutableState::StoppedByHostMessage : "");
        EXPECT_EQ(state.Timeouts.Size(), 0u);
    }
}

TEST_F(ControlFlowTest, ConditionalJumpsTestForExactlyZeroOrOne) {
    Function* ifTrue = Script("IfTrue", OneParameter(integer), integer);
    Function* ifFalse = Script("IfFalse", OneParameter(integer), integer);
    LayOut();
    // Returns 1 when the jump on the parameter's low byte is taken, else 0.
    for (Function* function : {ifTrue, ifFalse}) {
        Assembler code(function);
        // The jump uses the label before it has a place. Bind gives it the position behind the
        // return of 0, so falling through and jumping end in different results.
        Assembler::Label jumped;
        if (function == ifTrue)
            code.IfTrue(code.Parameter(0), jumped);
        else
            code.IfFalse(code.Parameter(0), jumped);
        code.ReturnValue(Instruction::CopyInteger, code.Constant(0));
        code.Bind(jumped);
        code.ReturnValue(Instruction::CopyInteger, code.Constant(1));
    }
    Finish();

    struct Case {
        int32_t condition;
        int32_t trueJumps;
        int32_t falseJumps;
    };
    // The two jumps are not opposites of each other: 0 takes only the false jump, 1 only the true
    // jump, and 2 takes neither.
    for (const Case& c : {Case{0, 0, 1}, Case{1, 1, 0}, Case{2, 0, 0}}) {
        ExceptionReport report;
        EXPECT_EQ(RunInteger(ifTrue, {c.condition}, report), c.trueJumps) << c.condition;
        EXPECT_EQ(RunInteger(ifFalse, {c.condition}, report), c.falseJumps) << c.condition;
    }
}

TEST_F(ControlFlowTest, ScopesReleaseTheirHandlesWhenTheyEndOrWhenTheCallEnds) {
    BoundType* counter = ScriptClass("Counter");
    Function* nested = Script("Nested", OneParameter(counter));
    Function* leftOpen = Script("LeftOpen", OneParameter(counter));
    LayOut();
    for (Function* function : {nested, leftOpen}) {
        Assembler code(function);
        int32_t outer = code.HandleSlot(), inner = code.HandleSlot();
        code.CallStatic(probe, {});
        code.Bare(Instruction::BeginScope);
        // InitializeLocal ties the local to the innermost open scope, so outer is released with
        // the first scope and inner with the second, although both slots are reserved for the
        // whole function.
        code.Copy(Instruction::CopyHandle, code.Parameter(0), Assembler::Local(outer), CopyTarget::InitializeLocal);
        code.CallStatic(probe, {});
        code.Bare(Instruction::BeginScope);
        code.Copy(Instruction::CopyHandle, code.Parameter(0), Assembler::Local(inner), CopyTarget::InitializeLocal);
        code.CallStatic(probe, {});
        // LeftOpen comes to its Return with both scopes still open, so the end of the call has to
        // release the two handles.
        if (function == nested) {
            code.Bare(Instruction::EndScope);
            code.CallStatic(probe, {});
            code.Bare(Instruction::EndScope);
            code.CallStatic(probe, {});
        }
        code.Bare(Instruction::Return);
    }
    Finish();

    watched = NewScriptObject(counter);
    for (Function* function : {nested, leftOpen}) {
        probed.clear();
        ExceptionReport report;
        {
            Call call(function, &state);
            call.SetHandle(0, watched);
            call.Invoke(report);
        }
        EXPECT_FALSE(report.HasPendingException());
        // The test's handle and the argument make 2, each copy into a local adds 1 up to 4, and
        // each EndScope takes 1 off again. LeftOpen has no probe after the 4, so its release shows
        // only in the final count of 1.
        std::vector<int32_t> expected = function == nested ? std::vector<int32_t>{2, 3, 4, 3, 2}
                                                           : std::vector<int32_t>{2, 3, 4};
        EXPECT_EQ(probed, expected) << function->Name.Data();
        EXPECT_EQ(ReferenceCount(watched), 1) << function->Name.Data();
    }
}

TEST_F(ControlFlowTest, ATimeoutEndsAnEndlessLoopAtAJump) {
    Function* spin = Script("Spin");
    LayOut();
    Assembler code(spin);
    code.BeginTimeout(1);
    Assembler::Label loop;
    code.Bind(loop);
    int32_t jump = code.Here();
    // Jumps to itself, so nothing but the time-out check at this jump can end the loop. The two
    // records behind it are not reached.
    code.GoTo(loop);
    code.Bare(Instruction::EndTimeout);
    code.Bare(Instruction::Return);
    Finish();

    state.Timer = ElapsedTimer(AdvancingClock);
    ExceptionReport report;
    {
        Call call(spin, &state);
        call.Invoke(report);
        // Read while the Call is still alive and owns its frame. An instruction that raises leaves
        // the program counter on itself, not on the record that would have come next.
        EXPECT_EQ(call.GetFrame()->ProgramCounter, jump) << "the jump that found the time-out expired";
    }
    EXPECT_EQ(FirstMessage(report), Exceeded(1));
    EXPECT_EQ(report.Handles.Size(), 1u) << "the call's end makes no second check";
    EXPECT_EQ(state.Timeouts.Size(), 0u);
}

TEST_F(ControlFlowTest, TimeoutBlocksAreCheckedWhenTheyEndAndWhenAReturnLeavesThem) {
    Function* overrun = Script("Overrun");
    Function* returnInside = Script("ReturnInside");
    LayOut();
    for (Function* function : {overrun, returnInside}) {
        Assembler code(function);
        code.BeginTimeout(1);
        // Two seconds pass inside the native, twice the allowed time. No jump follows, so the
        // overrun has to be noticed by EndTimeout in Overrun and by Return in ReturnInside.
        code.CallStatic(spend, {});
        if (function == overrun) code.Bare(Instruction::EndTimeout);
        code.Bare(Instruction::Return);
    }
    Finish();

    state.Timer = ElapsedTimer(AdvancingClock);
    for (Function* function : {overrun, returnInside}) {
        ExceptionReport report;
        {
            Call call(function, &state);
            call.Invoke(report);
        }
        EXPECT_EQ(FirstMessage(report), Exceeded(1)) << function->Name.Data();
        // A time-out block that is left by a Return has to be taken off the state just like one
        // that ends with EndTimeout; otherwise it would still stand when the next function runs.
        EXPECT_EQ(state.Timeouts.Size(), 0u) << function->Name.Data();
    }
}

TEST_F(ControlFlowTest, ACalleeWhoseReturnOverrunsItsTimeoutEndsItsCallerAtTheCall) {
    Function* returnInside = Script("ReturnInside");
    Function* caller = Script("Caller");
    LayOut();
    {
        Assembler code(returnInside);
        code.BeginTimeout(1);
        code.CallStatic(spend, {});
        code.Bare(Instruction::Return);
    }
    Assembler code(caller);
    code.AtLine(10);
    code.CallStatic(returnInside, {});
    // The step behind the call has a line of its own, so the trace can tell a caller that stopped
    // at its call from one that had already moved on.
    code.AtLine(11);
    code.CallStatic(probe, {});
    code.Bare(Instruction::Return);
    Finish();

    state.Timer = ElapsedTimer(AdvancingClock);
    ExceptionReport report;
    // Caller has no result. RunInteger serves only to run it, and its value is ignored.
    RunInteger(caller, {}, report);
    EXPECT_EQ(FirstMessage(report), Exceeded(1));
    // The caller passes on the exception that its callee raised and does not add a second one.
    EXPECT_EQ(report.Handles.Size(), 1u);
    EXPECT_TRUE(probed.empty()) << "the caller went on after its callee raised";
    const StackTrace& trace = (*report.Objects[0])->Trace;
    // The entries are indexed below, so a wrong size ends the test here.
    ASSERT_EQ(trace.Entries.Size(), 2u);
    EXPECT_EQ(trace.Entries[0]->CalledFunction, caller);
    EXPECT_EQ(trace.Entries[0]->Location.PrimaryLine, 10) << "the caller stands at its call";
    EXPECT_EQ(state.Timeouts.Size(), 0u);
}

TEST_F(ControlFlowTest, AFieldThroughANullHandleEndsTheFunctionAtThatInstruction) {
    BoundType* counter = ScriptClass("Counter");
    Function* read = Script("Read", OneParameter(counter), integer);
    LayOut();
    Assembler code(read);
    int32_t before = code.Slot(4);
    // Leaves a mark in the frame, to be looked for after the next instruction has failed.
    code.Copy(Instruction::CopyInteger, code.Constant(5), Assembler::Local(before), CopyTarget::InitializeLocal);
    // ReturnValue emits its copy first, so this is the offset of the very instruction that reads
    // through the null parameter.
    int32_t failing = code.Here();
    code.ReturnValue(Instruction::CopyInteger, Assembler::Field(code.Parameter(0).Offset, 0));
    Finish();

    ExceptionReport report;
    Call call(read, &state);
    call.SetHandle(0, Handle());
    call.Invoke(report);
    EXPECT_EQ(FirstMessage(report), "Attempted to access a member of a null handle");
    EXPECT_EQ(call.GetFrame()->ProgramCounter, failing);
    int32_t written;
    // The Call is still in scope, which keeps the frame's bytes there to be read.
    std::memcpy(&written, call.GetFrameBase() + before, sizeof(written));
    EXPECT_EQ(written, 5) << "what earlier instructions wrote stays";
}

TEST_F(ControlFlowTest, ThrowingANullHandleRaisesTheNullHandleMessage) {
    BoundType* exceptionType = Core::GetInstance().ExceptionType;
    Function* raise = Script("Raise", OneParameter(exceptionType));
    LayOut();
    Assembler code(raise);
    // A null handle cannot be reported as the exception itself, so the executor raises the same
    // error as for any access through a null handle.
    code.OnOperand(Instruction::ThrowException, code.Parameter(0));
    code.Bare(Instruction::Return);
    Finish();

    ExceptionReport report;
    {
        Call call(raise, &state);
        call.SetHandle(0, Handle());
        call.Invoke(report);
    }
    EXPECT_EQ(FirstMessage(report), "Attempted to access a member of a null handle");
}

// Each case gives a function that cannot run to its end, and expects the same message with the
// opcode of the record at which execution stopped.
TEST_F(ControlFlowTest, RecordsThatAreNotInstructionsRaiseInsteadOfRunningOn) {
    struct Case {
        const char* what;
        // The opcode that the message names.
        int32_t opcode;
        // Writes the function; null for a first record whose opcode is patched in afterwards.
        void (*write)(Assembler& code);
    };
    const Case cases[] = {
        {"opcode 0", 0, nullptr},
        {"the reserved opcode 406", 406, nullptr},
        {"the first number beyond the opcodes", 407, nullptr},
        {"a negative number", -1, nullptr},
        {"an operand never set", static_cast<int32_t>(Instruction::CopyInteger),
         [](Assembler& code) {
             // The operand is left at its default and names no place to read from. The copy is
             // what fails, so the message carries the copy's opcode.
             code.ReturnValue(Instruction::CopyInteger, {});
         }},
        {"code that runs past its end", 0, [](Assembler& code) { code.Bare(Instruction::BeginScope); }},
        {"a scope end without its beginning", static_cast<int32_t>(Instruction::EndScope),
         [](Assembler& code) {
             code.Bare(Instruction::EndScope);
             code.Bare(Instruction::Return);
         }},
        {"a time-out end without its beginning", static_cast<int32_t>(Instruction::EndTimeout),
         [](Assembler& code) {
             code.Bare(Instruction::EndTimeout);
             code.Bare(Instruction::Return);
         }},
        {"a call that was not prepared", static_cast<int32_t>(Instruction::FunctionCall),
         [](Assembler& code) {
             // No prepare came before, so there is no pending frame to start.
             code.Bare(Instruction::FunctionCall);
             code.Bare(Instruction::Return);
         }},
    };
    std::vector<Function*> functions;
    // The description of the case doubles as the name of its function.
    for (const Case& c : cases) functions.push_back(Script(c.what));
    LayOut();
    for (size_t i = 0; i < functions.size(); ++i) {
        Assembler code(functions[i]);
        if (cases[i].write != nullptr) {
            cases[i].write(code);
            continue;
        }
        code.Bare(Instruction::InvalidInstruction);
        code.Bare(Instruction::Return);
    }
    Finish();
    for (size_t i = 0; i < functions.size(); ++i) {
        const Case& c = cases[i];
        // Overwrites the first four bytes of the finished code, which hold the opcode of the first
        // record. Patching is needed because numbers such as 407 and -1 have no Instruction that
        // the assembler could emit.
        if (c.write == nullptr) std::memcpy(functions[i]->Code->ExecutableCode.begin(), &c.opcode, sizeof(c.opcode));
        ExceptionReport report;
        {
            Call call(functions[i], &state);
            call.Invoke(report);
        }
        EXPECT_EQ(FirstMessage(report), "Invalid instruction (opcode " + std::to_string(c.opcode) + ")") << c.what;
    }
}

// Every event it hears, as "name pc", with the frame's stack offset when it is not 0.
std::vector<std::string> events;
void RecordEvent(OpcodeEvent* event) {
    std::string text = std::string(event->EventName.Data()) + " " + std::to_string(event->ProgramCounter);
    // A frame at offset 0 is the outermost one, so the suffix marks the events of callees.
    if (event->FrameStackOffset != 0) text += " at " + std::to_string(event->FrameStackOffset);
    events.push_back(text);
}

// Records every per-instruction and per-call event of the state from now on.
void RecordEveryEvent(ExecutableState& state) {
    for (const char* name : {"OpcodePreStep", "OpcodePostStep", "EnterFunction", "ExitFunction"})
        ConnectStaticFunction(&state, String(name), RecordEvent);
    // Emptied after connecting and before the events go on, so that the list begins with the next
    // call.
    events.clear();
    state.SetDebugEvents(true);
}

// The stack offset of the frame called by the outermost frame, which runs the function.
uint32_t CalleeFrameOffset(const Function* function) {
    // Rounds the function's stack size up to the next multiple of the alignment, which must be a
    // power of two for the mask to work. With an alignment of 16, a size of 20 becomes 35 and then
    // 32, while 32 stays 32.
    return (function->RequiredStackSize + ExecutableState::FrameAlignment - 1) & ~(ExecutableState::FrameAlignment - 1);
}

// Script code calls this to switch the events on in the middle of a call, when the native's own
// entry has already passed without an event.
void SwitchDebugEventsOn(Call& call, ExceptionReport&) { call.GetState()->SetDebugEvents(true); }

TEST_F(ControlFlowTest, DebugEventsSurroundEveryInstructionWhileTheyAreOn) {
    Function* jumpOver = Script("JumpOver", {}, integer);
    Function* switchOn = natives.Static(program, "SwitchOn", SwitchDebugEventsOn);
    Function* late = Script("Late");
    LayOut();
    {
        Assembler code(jumpOver);
        int32_t sum = code.Slot(4);
        Assembler::Label target;
        code.Binary(Instruction::AddInteger, code.Constant(1), code.Constant(2), sum);  // 0
        // Jumps over the Return at 44, so the step after it reports 48 only if the target is used
        // and not simply the next record.
        code.GoTo(target);                                                                // 36
        code.Bare(Instruction::Return);                                                   // 44
        code.Bind(target);
        code.Copy(Instruction::CopyInteger, Assembler::Local(sum), Assembler::ReturnSlot(),
                  CopyTarget::InitializeReturn);  // 48
        code.Bare(Instruction::Return);           // 84
    }
    {
        Assembler code(late);
        code.CallStatic(switchOn, {});  // 0: delegate, 16: prepare, 36: this copy, 72: call
        code.Bare(Instruction::Return);  // 76
    }
    Finish();
    RecordEveryEvent(state);
    ExceptionReport report;
    EXPECT_EQ(RunInteger(jumpOver, {}, report), 3);
    // A pre-step event carries the instruction about to run, and a post-step event the one that
    // comes next: the jump at 36 is followed by a post-step with 48. Entering a function is
    // reported with -1, before its first instruction. The last Return has no post-step; the exit
    // event takes its place.
    EXPECT_EQ(events, (std::vector<std::string>{"EnterFunction -1", "OpcodePreStep 0", "OpcodePostStep 36",
                                                "OpcodePreStep 36", "OpcodePostStep 48", "OpcodePreStep 48",
                                                "OpcodePostStep 84", "OpcodePreStep 84", "ExitFunction 84"}));

    events.clear();
    // Late has to start with the events off, so that the native it calls is what switches them on.
    state.SetDebugEvents(false);
    {
        Call call(late, &state);
        call.Invoke(report);
    }
    // The native's frame follows the script frame.
    EXPECT_EQ(events, (std::vector<std::string>{"ExitFunction -2 at " + std::to_string(CalleeFrameOffset(late)),
                                                "OpcodePostStep 76", "OpcodePreStep 76", "ExitFunction 76"}))
        << "switched on by a native, the events start with the instruction that called it";
    state.SetDebugEvents(false);
}

// The frame offset of the Integer that ends the loops below once it is not 0.
int32_t loopFlag = 0;
// The first event it hears inside the loop, past the flag's first write at 0, ends the loop of
// its frame and switches the events off again.
void EndLoop(OpcodeEvent* event) {
    // The events may come on before the first instruction has run. A flag set at that step would
    // be overwritten with 0 by the copy at 0, and with the events off again the loop would never
    // end. The step is therefore passed over and the events stay on for the next one.
    if (event->ProgramCounter == 0) return;
    RecordEvent(event);
    const int32_t one = 1;
    // Writes straight into the running frame: the start of the stack, plus the frame's offset,
    // plus the flag's offset within the frame.
    std::memcpy(event->State->GetStackStart() + event->FrameStackOffset + loopFlag, &one, sizeof(one));
    // Switched off inside the handler, so one run records exactly one event.
    event->State->SetDebugEvents(false);
}

TEST_F(ControlFlowTest, DebugEventsSwitchedOnByAnotherThreadReachARunningLoopAtItsJumps) {
    Function* jumpBack = Script("JumpBack");
    Function* compareBack = Script("CompareBack");
    LayOut();
    // One row for each function, with the offsets of the two instructions that make up its loop.
    int32_t jumps[2][2];
    for (Function* function : {jumpBack, compareBack}) {
        Assembler code(function);
        // EndLoop uses this one global for both functions. That works because each of them
        // reserves the flag as its first slot and so gets the same offset; a slot added before it
        // in only one of them would break this.
        loopFlag = code.Slot(4);
        int32_t condition = code.Slot(4);
        code.Copy(Instruction::CopyInteger, code.Constant(0), Assembler::Local(loopFlag), CopyTarget::InitializeLocal);
        Assembler::Label loop, done;
        code.Bind(loop);
        int32_t* at = jumps[function == compareBack];
        if (function == jumpBack) {
            // A forward jump out, then one back.
            at[0] = code.Here();
            // The way out, taken once EndLoop has written 1 into the flag.
            code.IfTrue(Assembler::Local(loopFlag), done);
            at[1] = code.Here();
            code.GoTo(loop);
        } else {
            // A comparison run with the jump back on its result.
            at[0] = code.Here();
            // The comparison gives 1 while the flag is 0, and the jump goes back. With the flag at
            // 1 it gives 0, the jump is not taken and execution falls through to the Return.
            code.Binary(Instruction::TestEqualityInteger, Assembler::Local(loopFlag), code.Constant(0), condition);
            at[1] = code.Here();
            code.IfTrue(Assembler::Local(condition), loop);
        }
        code.Bind(done);
        code.Bare(Instruction::Return);
    }
    Finish();
    ConnectStaticFunction(&state, String("OpcodePreStep"), EndLoop);
    for (Function* function : {jumpBack, compareBack}) {
        events.clear();
        // The pause gives the loop time to get under way before the switch. If the events come on
        // sooner all the same, EndLoop ignores the step at 0 and catches the first one inside the
        // loop.
        std::thread switcher([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            state.SetDebugEvents(true);
        });
        ExceptionReport report;
        {
            Call call(function, &state);
            call.Invoke(report);
        }
        // Invoke returns only after the switch, since nothing else ends the loop, so this wait is
        // short. It keeps the thread from reaching into the next round.
        switcher.join();
        EXPECT_FALSE(report.HasPendingException());
        // The loop noticed the switch after one of its jumps, so the first step it announced
        // is the one after that jump.
        const int32_t* at = jumps[function == compareBack];
        // The exact count also guards the access to events[0] below.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_TRUE(events[0] == "OpcodePreStep " + std::to_string(at[0]) ||
                    events[0] == "OpcodePreStep " + std::to_string(at[1]))
            << events[0];
    }
}

TEST_F(ControlFlowTest, AScriptCalleesEventsComeBetweenTheCallAndTheInstructionAfterIt) {
    Function* outer = Script("Outer", {}, integer);
    Function* inner = Script("Inner", {}, integer);
    LayOut();
    int32_t prepare, call, copyOut, returnCopy, returnAt, innerReturn;
    {
        Assembler code(outer);
        int32_t result = code.Slot(4);
        prepare = code.Here() + static_cast<int32_t>(sizeof(CreateInstruction));
        // The this copy is skipped when the call runs but still takes up its place in the code, so
        // its size counts: 16 + 20 + 36 puts the call at 72 and the copy of its result at 76.
        call = prepare + static_cast<int32_t>(sizeof(UnaryInstruction) + sizeof(CopyInstruction));
        copyOut = call + static_cast<int32_t>(sizeof(BareInstruction));
        code.CallStatic(inner, {}, Instruction::CopyInteger, result);
        returnCopy = code.Here();
        code.ReturnValue(Instruction::CopyInteger, Assembler::Local(result));
        returnAt = returnCopy + static_cast<int32_t>(sizeof(CopyInstruction));
    }
    {
        Assembler code(inner);
        code.ReturnValue(Instruction::CopyInteger, code.Constant(7));
        // ReturnValue emits a copy and then a Return, so Inner's Return starts one copy further
        // on, at 36.
        innerReturn = static_cast<int32_t>(sizeof(CopyInstruction));
    }
    Finish();
    RecordEveryEvent(state);
    ExceptionReport report;
    EXPECT_EQ(RunInteger(outer, {}, report), 7);
    state.SetDebugEvents(false);
    std::string at = " at " + std::to_string(CalleeFrameOffset(outer));
    // Builds the pair of events between two neighbouring instructions: the post-step of the first
    // and the pre-step of the second. Both carry the offset of the second, which is why each use
    // below passes the same number twice.
    auto step = [](int32_t done, int32_t next, const std::string& where = "") {
        return std::vector<std::string>{"OpcodePostStep " + std::to_string(done) + where,
                                        "OpcodePreStep " + std::to_string(next) + where};
    };
    std::vector<std::string> expected{"EnterFunction -1", "OpcodePreStep 0"};
    // The post-step of the call instruction, with copyOut, comes only after Inner's exit, because
    // the call is not over until its callee has returned. In numbers: post-step and pre-step 72,
    // then all of Inner's events with the offset of its frame, then post-step and pre-step 76 in
    // Outer again.
    for (const auto& part : {step(prepare, prepare), step(call, call),
                             std::vector<std::string>{"EnterFunction -1" + at, "OpcodePreStep 0" + at},
                             step(innerReturn, innerReturn, at),
                             std::vector<std::string>{"ExitFunction " + std::to_string(innerReturn) + at},
                             step(copyOut, copyOut), step(returnCopy, returnCopy), step(returnAt, returnAt),
                             std::vector<std::string>{"ExitFunction " + std::to_string(returnAt)}})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(events, expected);
}

}  // namespace
}  // namespace Mivra
