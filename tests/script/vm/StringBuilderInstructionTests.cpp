/*
 * Assembles script functions that interpolate text and checks the Strings they return or the
 * messages they raise. Begin opens a builder on the state's stack, Add appends the text of a value
 * to the innermost one, and End closes that one and stores its String in a local. The stack is
 * shared by nested interpolations and by called functions, so the tests also check that it is
 * empty again after returns and exceptions alike.
 */
#include <cstdint>
#include <string>

#include "ExecutorFixture.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// Native body that gives the tests an exception at a chosen point, here while a builder is open.
void Raise(Call& call, ExceptionReport& report) { call.GetState()->ThrowException(report, String("raised")); }

class StringBuilderInstructionTest : public ExecutorTest {
protected:
    // The type travels in the instruction beside the operand and decides how the value is written:
    // the byte 1 typed as Boolean becomes "true", and a null handle can still name its class.
    static void Add(Assembler& code, Type* type, Operand value) {
        auto& record = code.Emit<StringBuilderInstruction>(Instruction::AddToStringBuilder);
        record.ValueType = type;
        record.Value = value;
    }
    static void End(Assembler& code, int32_t result) {
        code.Emit<ValueInstruction>(Instruction::EndStringBuilder).ResultLocal = result;
    }

    // The String the function returns, or the message it raised.
    std::string Run(Function* function, const String& argument) {
        Call call(function, &state);
        call.Set(0, argument);
        ExceptionReport report;
        call.Invoke(report);
        if (report.HasPendingException()) return FirstMessage(report);
        return call.Get<String>(Call::ReturnIndex).Data();
    }

    BoundType* text = TypeId<String>();
    // Registered while the fixture is constructed, so the native exists before a test body
    // declares script functions and calls LayOut.
    Function* raise = natives.Static(program, "Raise", Raise);
};

// For "abc", Inner yields "1", "abc" and "2", so "1abc2". Outer joins "-5", "2.5", "true", "abc",
// "(null) Thing" and that result with no separators, which gives the expected text.
TEST_F(StringBuilderInstructionTest, PiecesOfEveryKindJoinAndANestedInterpolationBuildsAboveItsCaller) {
    Core& core = Core::GetInstance();
    BoundType* thing = ScriptClass("Thing");
    // Inner(s) : String is 1, s and 2, where s passes through a builder nested inside Inner's own.
    Function* inner = Script("Inner", OneParameter(text), text);
    // Outer(s) : String interpolates an Integer, a Real, a Boolean, s, a null handle and Inner(s).
    Function* outer = Script("Outer", OneParameter(text), text);
    LayOut();
    {
        Assembler code(inner);
        int32_t nested = code.HandleSlot(), result = code.HandleSlot();
        code.Bare(Instruction::BeginStringBuilder);
        Add(code, core.IntegerType, code.Constant(1));
        // Opened while the first builder already holds "1". Until the matching End, pieces go to
        // this one, and the "1" waits untouched below it.
        code.Bare(Instruction::BeginStringBuilder);
        Add(code, text, code.Parameter(0));
        End(code, nested);
        Add(code, text, Assembler::Local(nested));
        Add(code, core.IntegerType, code.Constant(2));
        End(code, result);
        code.ReturnValue(Instruction::CopyHandle, Assembler::Local(result));
    }
    {
        Assembler code(outer);
        int32_t nothing = code.HandleSlot(), called = code.HandleSlot(), result = code.HandleSlot();
        // The slot gets a real null handle before it is read, as a piece whose text comes from its
        // type alone.
        code.Copy(Instruction::CopyHandle, code.Constant(Handle()), Assembler::Local(nothing), CopyTarget::InitializeLocal);
        code.Bare(Instruction::BeginStringBuilder);
        Add(code, core.IntegerType, code.Constant(-5));
        Add(code, core.RealType, code.Constant(2.5f));
        Add(code, core.BooleanType, code.Constant(uint8_t{1}));
        Add(code, text, code.Parameter(0));
        Add(code, thing, Assembler::Local(nothing));
        // Called with Outer's builder open and half filled, so Inner's two builders are stacked
        // above it and must both be gone before the next Add.
        code.CallStatic(inner, {HandleArgument(code.Parameter(0))}, Instruction::CopyHandle, called);
        Add(code, text, Assembler::Local(called));
        End(code, result);
        code.ReturnValue(Instruction::CopyHandle, Assembler::Local(result));
    }
    Finish();

    EXPECT_EQ(Run(outer, String("abc")), "-52.5trueabc(null) Thing1abc2");
    EXPECT_EQ(state.StringBuilders.Size(), 0u);
}

// The limit is inclusive: 32 + 32 = 64 characters fit, while 33 + 33 = 66 raise, although each
// piece alone is well below 64.
TEST_F(StringBuilderInstructionTest, ATextPastTheLongestStringRaisesTheOutOfMemoryException) {
    // Twice(s) : String is s interpolated twice into one String.
    Function* twice = Script("Twice", OneParameter(text), text);
    LayOut();
    {
        Assembler code(twice);
        int32_t result = code.HandleSlot();
        code.Bare(Instruction::BeginStringBuilder);
        Add(code, text, code.Parameter(0));
        Add(code, text, code.Parameter(0));
        End(code, result);
        code.ReturnValue(Instruction::CopyHandle, Assembler::Local(result));
    }
    Finish();

    state.StringSizeLimit = 64;
    const std::string half(32, 'x');
    EXPECT_EQ(Run(twice, String(half.c_str())), half + half) << "a text of the limit's length is made";
    EXPECT_EQ(Run(twice, String((half + "y").c_str())), "Not enough memory for the string");
    // The exception must clear the builder too, since the same state goes on to run other
    // functions.
    EXPECT_EQ(state.StringBuilders.Size(), 0u);
}

TEST_F(StringBuilderInstructionTest, ABuilderLeftOpenGoesWithTheFunctionThatOpenedIt) {
    // Broken(s) : String opens a builder and raises before closing it; Fine(s) : String is s,
    // interpolated; Unopened(s) closes a builder it never opened. Around(s) : String builds s
    // around a call of Leaky(s), which opens a builder of its own, adds s twice and returns without
    // closing it.
    Function* broken = Script("Broken", OneParameter(text), text);
    Function* fine = Script("Fine", OneParameter(text), text);
    Function* unopened = Script("Unopened", OneParameter(text), text);
    Function* around = Script("Around", OneParameter(text), text);
    Function* leaky = Script("Leaky", OneParameter(text));
    LayOut();
    {
        Assembler code(broken);
        code.Bare(Instruction::BeginStringBuilder);
        Add(code, text, code.Parameter(0));
        // Raises between Begin and what would be End, so only the unwinding of the function can
        // remove the builder.
        code.CallStatic(raise, {});
        code.Bare(Instruction::Return);
    }
    {
        Assembler code(fine);
        int32_t result = code.HandleSlot();
        code.Bare(Instruction::BeginStringBuilder);
        Add(code, text, code.Parameter(0));
        End(code, result);
        code.ReturnValue(Instruction::CopyHandle, Assembler::Local(result));
    }
    {
        Assembler code(unopened);
        // No builder is open at this point, and End must report that instead of taking one from an
        // empty stack.
        End(code, code.HandleSlot());
        code.Bare(Instruction::Return);
    }
    {
        Assembler code(leaky);
        code.Bare(Instruction::BeginStringBuilder);
        Add(code, text, code.Parameter(0));
        Add(code, text, code.Parameter(0));
        code.Bare(Instruction::Return);
    }
    {
        Assembler code(around);
        int32_t result = code.HandleSlot();
        code.Bare(Instruction::BeginStringBuilder);
        Add(code, text, code.Parameter(0));
        // Leaky returns with "ww" in its open builder. If that builder stayed on top, the next Add
        // and End would work on it and Around would return "www" in place of "ww".
        code.CallStatic(leaky, {HandleArgument(code.Parameter(0))});
        Add(code, text, code.Parameter(0));
        End(code, result);
        code.ReturnValue(Instruction::CopyHandle, Assembler::Local(result));
    }
    Finish();

    EXPECT_EQ(Run(broken, String("x")), "raised");
    // All the functions run on one state, so a builder left behind here would still be there for
    // the calls that follow.
    EXPECT_EQ(state.StringBuilders.Size(), 0u);
    EXPECT_EQ(Run(fine, String("y")), "y");
    EXPECT_EQ(Run(unopened, String("z")), "Invalid instruction (opcode 10)");
    EXPECT_EQ(Run(around, String("w")), "ww") << "the builder left open by the callee went with it";
    EXPECT_EQ(state.StringBuilders.Size(), 0u);
}

}  // namespace
}  // namespace Mivra
