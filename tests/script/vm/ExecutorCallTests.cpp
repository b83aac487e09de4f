/*
 * Runs small hand-assembled script programs through the executor to pin down how calls behave:
 * opening frames, passing arguments and results, choosing the method to run, counting references
 * and unwinding after an exception. Each test declares its functions, calls LayOut, assembles the
 * bodies, calls Finish and only then invokes anything, because assembled code can use the stack
 * offsets of the declared signatures. Values come back through a Call and errors through an
 * ExceptionReport; reference counts are mostly read again once the Call has ended. In the
 * unwinding tests the native Probe stands behind a call that must not return normally, and its
 * flag shows whether the caller went on.
 */
#include <algorithm>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "AssembledPrograms.hpp"
#include "ExecutorFixture.hpp"
#include "script/types/BoundType.hpp"
#include "script/vm/CallFrame.hpp"
#include "script/vm/OpcodeEvent.hpp"
#include "script/vm/StackTrace.hpp"

namespace Mivra {
namespace {

using Vorn::String;

bool probeRan = false;
void Probe(Call&, ExceptionReport&) { probeRan = true; }

// GoogleTest builds a new fixture for each test, so the constructor clears the flag that the tests
// share, and Probe is registered again for each fixture's program.
class CallInstructionTest : public ExecutorTest {
protected:
    CallInstructionTest() { probeRan = false; }

    Function* probe = natives.Static(program, "Probe", Probe);
};

TEST_F(CallInstructionTest, ScriptFunctionsCallEachOtherWithArgumentsAndResults) {
    Function* fib = Script("Fib", OneParameter(integer), integer);
    Function* twice = Script("Twice", OneParameter(integer), integer);
    Function* add = Script("Add", TwoParameters(integer), integer);
    Function* nested = Script("Nested", {}, integer);
    LayOut();
    WriteFib(fib);
    {
        Assembler code(twice);
        int32_t doubled = code.Slot(4);
        code.Binary(Instruction::AddInteger, code.Parameter(0), code.Parameter(0), doubled);
        code.ReturnValue(Instruction::CopyInteger, Assembler::Local(doubled));
    }
    {
        Assembler code(add);
        int32_t sum = code.Slot(4);
        code.Binary(Instruction::AddInteger, code.Parameter(0), code.Parameter(1), sum);
        code.ReturnValue(Instruction::CopyInteger, Assembler::Local(sum));
    }
    {
        // Add(Twice(3), Twice(4)): each Twice runs in a frame above Add's pending frame.
        Assembler code(nested);
        int32_t six = code.Slot(4), eight = code.Slot(4), result = code.Slot(4);
        const DelegateType* addType = add->FunctionType;
        int32_t addDelegate = code.StaticDelegate(add);
        // The call to Add is spelled out record by record because its arguments are calls
        // themselves: the prepare opens Add's frame, each argument goes in when it is ready, and
        // FunctionCall starts the frame at the end.
        auto& prepare = code.Emit<UnaryInstruction>(Instruction::PrepForFunctionCall);
        prepare.Value = Assembler::Local(addDelegate);
        // The distance from the start of the prepare record to the record behind the this copy.
        // Add is static and has no this, so the executor jumps over that copy; the distance has to
        // cover both records or execution would go on at the wrong place.
        prepare.ThisCopySkip = sizeof(UnaryInstruction) + sizeof(CopyInstruction);
        code.Copy(Instruction::CopyHandle, Assembler::Local(addDelegate + static_cast<int32_t>(DelegateThisOffset)),
                  Assembler::Local(addType->ThisStackOffset), CopyTarget::InitializeParameter);
        code.CallStatic(twice, {IntegerArgument(code.Constant(3))}, Instruction::CopyInteger, six);
        // Twice's result waits in a local until that call is over, and then goes into Add's
        // pending frame at the offset that Add's signature gives its first parameter.
        code.Copy(Instruction::CopyInteger, Assembler::Local(six), Assembler::Local(addType->Parameters[0]->StackOffset),
                  CopyTarget::InitializeParameter);
        code.CallStatic(twice, {IntegerArgument(code.Constant(4))}, Instruction::CopyInteger, eight);
        code.Copy(Instruction::CopyInteger, Assembler::Local(eight),
                  Assembler::Local(addType->Parameters[1]->StackOffset), CopyTarget::InitializeParameter);
        // It names no function: it starts the prepared frame that is still pending, which is
        // Add's, since both calls of Twice have finished with theirs.
        code.Bare(Instruction::FunctionCall);
        code.Copy(Instruction::CopyInteger, Assembler::ReturnSlot(), Assembler::Local(result),
                  CopyTarget::InitializeFromReturn);
        code.ReturnValue(Instruction::CopyInteger, Assembler::Local(result));
    }
    Finish();

    // One report serves all the runs below, so the single check for a pending exception at the end
    // covers them together.
    ExceptionReport report;
    for (auto [n, expected] : {std::pair{0, 0}, {1, 1}, {2, 1}, {10, 55}, {20, 6765}})
        EXPECT_EQ(RunInteger(fib, {n}, report), expected) << n;
    // Twice(3) is 6 and Twice(4) is 8, so Add returns 14.
    EXPECT_EQ(RunInteger(nested, {}, report), 14);
    EXPECT_FALSE(report.HasPendingException());
}

TEST_F(CallInstructionTest, AHandleResultMovesOutOfTheCalleeWithItsReference) {
    BoundType* counter = ScriptClass("Counter");
    Function* echo = Script("Echo", OneParameter(counter), counter);
    Function* relay = Script("Relay", OneParameter(counter), counter);
    LayOut();
    {
        Assembler code(echo);
        code.ReturnValue(Instruction::CopyHandle, code.Parameter(0));
    }
    {
        Assembler code(relay);
        int32_t echoed = code.HandleSlot();
        // The result passes from Echo's frame into this local. A reference kept or lost on the way
        // would show in the count of 4 below.
        code.CallStatic(echo, {HandleArgument(code.Parameter(0))}, Instruction::CopyHandle, echoed);
        code.ReturnValue(Instruction::CopyHandle, Assembler::Local(echoed));
    }
    Finish();

    Handle object = NewScriptObject(counter);
    {
        Call call(relay, &state);
        call.SetHandle(0, object);
        ExceptionReport report;
        call.Invoke(report);
        // The test's handle, the argument, Relay's local and its result.
        EXPECT_EQ(ReferenceCount(object), 4);
        EXPECT_EQ(*call.GetHandlePointer(Call::ReturnIndex), object);
    }
    // The end of the Call releases the argument, Relay's local and the result, which leaves 4 - 3
    // = 1.
    EXPECT_EQ(ReferenceCount(object), 1);
}

TEST_F(CallInstructionTest, RecursionPastTheLimitRaisesAndUnwindsEveryFrame) {
    Function* dive = Script("Dive");
    LayOut();
    Assembler code(dive);
    // Dive calls itself without any condition, so only the recursion limit ends it. The Probe call
    // behind it would run if any level returned normally.
    code.CallStatic(dive, {});
    code.CallStatic(probe, {});
    code.Bare(Instruction::Return);
    Finish();

    // The second run uses the same state. It reaches the same depth and the same message only if
    // the first one left no frames and no raised stack error behind.
    for (int run = 0; run < 2; ++run) {
        ExceptionReport report;
        {
            // The Call sits in a block of its own so that it has ended before the state is asked
            // whether it is idle.
            Call call(dive, &state);
            call.Invoke(report);
        }
        EXPECT_EQ(FirstMessage(report),
                  "Maximum recursion depth reached (too many function called inside of other functions)");
        // The frames 1 to 39 ran; the 40th was refused before it started.
        EXPECT_EQ((*report.Objects[0])->Trace.Entries.Size(), 39u);
        EXPECT_FALSE(probeRan) << "no caller went on after the exception";
        EXPECT_TRUE(state.IsIdle());
        EXPECT_FALSE(state.StackErrorRaised) << "the next run raises again";
    }
}

TEST_F(CallInstructionTest, AnExceptionThreeFramesDeepUnwindsWithItsTraceOldestFirst) {
    BoundType* exceptionType = Core::GetInstance().ExceptionType;
    Function* outer = Script("Outer", OneParameter(exceptionType));
    Function* middle = Script("Middle", OneParameter(exceptionType));
    Function* inner = Script("Inner", OneParameter(exceptionType));
    LayOut();
    for (auto [function, callee, line] : {std::tuple{outer, middle, 10}, {middle, inner, 20}}) {
        Assembler code(function);
        code.AtLine(line);
        code.CallStatic(callee, {HandleArgument(code.Parameter(0))});
        // The code behind the call gets its own line number. A trace that took the position after
        // the call instead of the call itself would show 11 and 21.
        code.AtLine(line + 1);
        code.CallStatic(probe, {});
        code.Bare(Instruction::Return);
    }
    {
        Assembler code(inner);
        code.AtLine(30);
        code.OnOperand(Instruction::ThrowException, code.Parameter(0));
        code.Bare(Instruction::Return);
    }
    Finish();

    ExceptionReport report;
    Handle exception = state.AllocateDefaultConstructedHeapObject(exceptionType, report, 0);
    static_cast<Exception*>(exception.Dereference())->Message = String("deep trouble");
    {
        Call call(outer, &state);
        call.SetHandle(0, exception);
        call.Invoke(report);
    }
    EXPECT_EQ(FirstMessage(report), "deep trouble");
    EXPECT_EQ(report.Handles.Size(), 1u);
    std::vector<int32_t> lines;
    for (const StackTraceEntry& entry : (*report.Objects[0])->Trace.Entries) lines.push_back(entry.Location.PrimaryLine);
    EXPECT_EQ(lines, (std::vector<int32_t>{10, 20, 30}));
    EXPECT_FALSE(probeRan);
    // The Call has ended, so the parameters of the three functions no longer hold the exception.
    EXPECT_EQ(ReferenceCount(exception), 2) << "the test's handle and the report's";
}

TEST_F(CallInstructionTest, InstanceDelegatesDispatchVirtuallyOnlyWhenTheRecordAsksForIt) {
    BoundType* animal = ScriptClass("Animal");
    BoundType* dog = ScriptClass("Dog", animal);
    // Both classes get a method with the same name and signature and with VirtualOption, so that
    // Dog's Speak overrides Animal's.
    auto method = [&](BoundType* owner) {
        return natives.builder.AddBoundFunction(owner, String("Speak"), ExecuteScriptFunction, {}, integer,
                                                LibraryBuilder::VirtualOption, {});
    };
    Function* animalSpeaks = method(animal);
    Function* dogSpeaks = method(dog);
    Function* askVirtually = Script("AskVirtually", OneParameter(animal), integer);
    Function* askDirectly = Script("AskDirectly", OneParameter(animal), integer);
    LayOut();
    {
        Assembler code(animalSpeaks);
        code.ReturnValue(Instruction::CopyInteger, code.Constant(1));
    }
    {
        // A dog answers what its object holds.
        Assembler code(dogSpeaks);
        code.ReturnValue(Instruction::CopyInteger, Assembler::Field(code.This().Offset, 0));
    }
    for (Function* ask : {askVirtually, askDirectly}) {
        Assembler code(ask);
        int32_t answer = code.Slot(4);
        // The delegate names Animal's Speak in both functions. The last argument alone decides
        // whether the object's own type picks the method that runs.
        int32_t speak = code.InstanceDelegate(animalSpeaks, code.Parameter(0), ask == askVirtually);
        code.CallDelegate(speak, animalSpeaks, {}, Instruction::CopyInteger, answer);
        code.ReturnValue(Instruction::CopyInteger, Assembler::Local(answer));
    }
    Finish();

    Handle rex = NewScriptObject(dog);
    *static_cast<int32_t*>(rex.Dereference()) = 7;
    Handle generic = NewScriptObject(animal);
    struct Case {
        Handle* object;
        Function* ask;
        int32_t answer;
    };
    // Rex gives the 7 stored in it when asked virtually, but Animal's constant 1 when asked
    // directly. A plain Animal gives 1 even virtually, as nothing overrides its method.
    for (const Case& c : {Case{&rex, askVirtually, 7}, Case{&rex, askDirectly, 1}, Case{&generic, askVirtually, 1}}) {
        Call call(c.ask, &state);
        call.SetHandle(0, *c.object);
        ExceptionReport report;
        call.Invoke(report);
        EXPECT_EQ(call.Get<int32_t>(Call::ReturnIndex), c.answer) << c.ask->Name.Data();
        EXPECT_FALSE(report.HasPendingException());
    }
    // During the calls the parameter and the delegate referred to rex too; a count of 1 shows that
    // both let go.
    EXPECT_EQ(ReferenceCount(rex), 1);

    // A delegate on a null object fails where the call runs.
    Call call(askVirtually, &state);
    call.SetHandle(0, Handle());
    ExceptionReport report;
    call.Invoke(report);
    EXPECT_EQ(FirstMessage(report),
              "Attempted to access a member of a null handle: Attempted to call a member function on a null object");
}

// The program counter of every post-step event, which follows each instruction that goes on.
std::vector<int32_t> stepped;
// The handler is connected as a plain function without access to the test object, so it records
// into a global.
void RecordStep(OpcodeEvent* event) { stepped.push_back(event->ProgramCounter); }

TEST_F(CallInstructionTest, AStaticCallSkipsTheThisCopyAndAMemberCallRunsIt) {
    BoundType* counter = ScriptClass("Counter");
    Function* member = natives.builder.AddBoundFunction(counter, String("Touch"), ExecuteScriptFunction, {},
                                                        Core::GetVoidType(), 0, {});
    Function* callBoth = Script("CallBoth", OneParameter(counter));
    LayOut();
    Assembler(member).Bare(Instruction::Return);
    Assembler code(callBoth);
    // CallStatic emits the record that makes the delegate first, so the prepare starts one
    // CreateInstruction further on.
    int32_t staticPrepare = code.Here() + static_cast<int32_t>(sizeof(CreateInstruction));
    code.CallStatic(probe, {});
    // InstanceDelegate is evaluated as an argument, before CallDelegate emits anything, so its
    // record comes between here and the prepare.
    int32_t memberPrepare = code.Here() + static_cast<int32_t>(sizeof(InstanceDelegateInstruction));
    code.CallDelegate(code.InstanceDelegate(member, code.Parameter(0)), member, {});
    code.Bare(Instruction::Return);
    Finish();

    ConnectStaticFunction(&state, String("OpcodePostStep"), RecordStep);
    stepped.clear();
    state.SetDebugEvents(true);
    Handle object = NewScriptObject(counter);
    {
        Call call(callBoth, &state);
        call.SetHandle(0, object);
        ExceptionReport report;
        call.Invoke(report);
        EXPECT_FALSE(report.HasPendingException());
    }
    state.SetDebugEvents(false);
    constexpr int32_t prepareSize = sizeof(UnaryInstruction), copySize = sizeof(CopyInstruction);
    auto after = [&](int32_t pc) { return std::find(stepped.begin(), stepped.end(), pc) != stepped.end(); };
    // A post-step event carries the offset of the instruction that comes next. The static call has
    // its delegate record at 0, the prepare at 16, the this copy at 36 and the call at 72, so the
    // step after the prepare must report 72 and not 36.
    EXPECT_TRUE(after(staticPrepare + prepareSize + copySize));
    EXPECT_FALSE(after(staticPrepare + prepareSize)) << "the static call skipped the this copy";
    EXPECT_TRUE(after(memberPrepare + prepareSize)) << "the member call copied this";
    EXPECT_EQ(ReferenceCount(object), 1);
}

TEST_F(CallInstructionTest, CallingANullDelegateRaisesBeforeAnyFrameIsPushed) {
    Function* callNothing = Script("CallNothing");
    LayOut();
    Assembler code(callNothing);
    int32_t nothing = code.StaticDelegate(nullptr);
    // No arguments and no FunctionCall follow, so it is the prepare itself that has to raise.
    code.Emit<UnaryInstruction>(Instruction::PrepForFunctionCall).Value = Assembler::Local(nothing);
    code.Bare(Instruction::Return);
    Finish();

    ExceptionReport report;
    Call call(callNothing, &state);
    call.Invoke(report);
    EXPECT_EQ(FirstMessage(report), "Attempted to invoke a null delegate");
    // The Call is still in scope here. A frame left standing for the callee would show as a third.
    EXPECT_EQ(state.Frames.Size(), 2u);
}

TEST_F(CallInstructionTest, APropertyDelegateBindsGetterAndSetterToOneObject) {
    BoundType* counter = ScriptClass("Counter");
    // The property object is two delegates side by side, the getter at index 0 and the setter at
    // index 1, so its size is twice that of a delegate.
    BoundType* property = ScriptClass("Property[Integer]", nullptr, 2 * static_cast<int32_t>(DelegateSize));
    Function* getter = natives.builder.AddBoundFunction(counter, String("[GetValue]"), ExecuteScriptFunction, {},
                                                        integer, 0, {});
    Function* makeProperty = Script("MakeProperty", OneParameter(counter), property);
    LayOut();
    Assembler code(makeProperty);
    int32_t result = code.HandleSlot();
    // No setter is put into the record. Even so, both delegates are bound to the object in
    // ThisLocal.
    auto& record = code.Emit<PropertyDelegateInstruction>(Instruction::PropertyDelegate);
    record.PropertyType = property;
    record.ResultLocal = result;
    record.ThisLocal = code.Parameter(0).Offset;
    record.Getter = getter;
    code.ReturnValue(Instruction::CopyHandle, Assembler::Local(result));
    Finish();

    Handle object = NewScriptObject(counter);
    Handle made;
    {
        Call call(makeProperty, &state);
        call.SetHandle(0, object);
        ExceptionReport report;
        call.Invoke(report);
        // Copied out before the Call ends, so that the property object outlives the frame that
        // returned it.
        made = *call.GetHandlePointer(Call::ReturnIndex);
    }
    auto* delegates = static_cast<Delegate*>(made.Dereference());
    ASSERT_NE(delegates, nullptr);
    EXPECT_EQ(delegates[0].CalledFunction, getter);
    EXPECT_EQ(delegates[1].CalledFunction, nullptr) << "a property without setter";
    EXPECT_EQ(delegates[0].This, object);
    EXPECT_EQ(delegates[1].This, object);
    EXPECT_EQ(ReferenceCount(made), 1);
    // The test's own handle and the This of both delegates: the one without a function holds a
    // reference as well.
    EXPECT_EQ(ReferenceCount(object), 3);
    // Drops the two references by hand, after the checks that count them.
    for (Delegate& delegate : std::span(delegates, 2)) delegate.This = Handle();
}

}  // namespace
}  // namespace Mivra
