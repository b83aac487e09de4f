/*
 * Generates code from hand-made syntax trees and checks both the emitted instructions and what
 * they do when run. Each test adds functions to the fixture's tree, calls Generate once, and then
 * reads opcodes, records or constants or invokes the functions. The generator writes places back
 * into the nodes and variables, such as AccessOperand, StackOffset and JumpOffset, so the tests
 * keep pointers to them across generation. The calls of one test share an ExecutableState, whose
 * scope pool shows whether scope records were given back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "AnnotatedTree.hpp"
#include "EmittedCode.hpp"
#include "script/library/Exception.hpp"
#include "script/types/Library.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/ValueLayout.hpp"

namespace Mivra {
namespace {

using I = Instruction;

// The first index at which the opcodes of the function contain the sequence; -1 when they do not.
int32_t Find(const Function* function, const std::vector<Instruction>& sequence) {
    // The result is an index into the list of instructions, not an offset in the code, so it can
    // be compared with other indexes and passed to RecordAt.
    std::vector<Instruction> opcodes = Opcodes(function);
    // Adding the length on the left avoids an unsigned wrap when the sequence is longer than the
    // code; the loop then does not run and the result is -1.
    for (size_t i = 0; i + sequence.size() <= opcodes.size(); ++i)
        if (std::equal(sequence.begin(), sequence.end(), opcodes.begin() + static_cast<ptrdiff_t>(i)))
            return static_cast<int32_t>(i);
    return -1;
}

// Every test gets a fresh tree, library and execution state. The tree must be complete before
// Generate, and functions can be run only after it.
class CodeGeneratorTest : public testing::Test {
protected:
    static Core& core() { return Core::GetInstance(); }
    Type* Integer() const { return core().IntegerType; }

    void Generate() { library = tree.Generate(); }

    int32_t RunInteger(FunctionNode* function, std::initializer_list<int32_t> arguments, ExceptionReport& report) {
        Call call(function->DefinedFunction, &state);
        int32_t index = 0;
        // Arguments are set by position, in the order in which StaticFunction declared the
        // parameters.
        for (int32_t argument : arguments) call.Set(index++, argument);
        call.Invoke(report);
        // The return slot is read only when the call finished without an exception. The 0 given
        // otherwise looks like a real result, so the caller has to ask the report.
        return report.HasPendingException() ? 0 : call.Get<int32_t>(Call::ReturnIndex);
    }
    int32_t RunInteger(FunctionNode* function, std::initializer_list<int32_t> arguments = {}) {
        ExceptionReport report;
        int32_t result = RunInteger(function, arguments, report);
        // An unexpected exception marks the test as failed but does not stop it; the result is
        // then 0.
        EXPECT_FALSE(report.HasPendingException());
        return result;
    }

    // "while (i < limit)" on an Integer variable.
    WhileNode* WhileBelow(Variable* counter, int32_t limit) {
        // Every call makes new nodes for the reference and the limit, because a node has one
        // parent and one usage. This lets three nested loops test the same counter.
        return tree.ConditionalLoop<WhileNode>(
            tree.Binary(TokenId::LessThan, tree.Reference(counter), tree.Integer(limit)));
    }
    // "variable - value".
    ExpressionNode* Minus(Variable* variable, int32_t value) {
        return tree.Binary(TokenId::Subtract, tree.Reference(variable), tree.Integer(value));
    }
    // "variable op= value" as a statement.
    ExpressionNode* Compound(TokenId token, Variable* variable, ExpressionNode* value) {
        // An expression can stand in a scope as a statement, so callers pass the result straight
        // to Add.
        return tree.Binary(token, tree.Reference(variable), value);
    }

    AnnotatedTree tree;
    LibraryRef library;
    // Declared last, so it is destroyed before the library and the tree whose functions ran on it.
    ExecutableState state;
};

// The frame holds the return value and the parameters, then the bytes of the return type that
// the function reserves once more, then each local in declaration order, never reused.
TEST_F(CodeGeneratorTest, LocalsFollowTheReservedReturnBytesWithoutRounding) {
    auto* function = tree.StaticFunction("Check", {}, core().BooleanType);
    auto* a = tree.Add(function, tree.Local(function, "a", tree.Integer(1)));
    auto* b = tree.Add(function, tree.Local(function, "b", tree.Integer(2)));
    tree.Add(function, tree.Return(tree.Binary(TokenId::LessThan, tree.Reference(a->CreatedVariable),
                                                tree.Reference(b->CreatedVariable))));
    // No checker runs here, so the test states by hand that the end of the function is not
    // reachable.
    function->AllPathsReturn = true;
    Generate();

    int32_t parametersEnd = function->Type->TotalStackSize;
    // The Boolean result reserves one byte, which puts a at +1, and the four bytes of a put b at
    // +5. Rounding up to four would give +4 and +8.
    EXPECT_EQ(a->CreatedVariable->StackOffset, parametersEnd + 1);
    EXPECT_EQ(b->CreatedVariable->StackOffset, parametersEnd + 5);
    ExceptionReport report;
    Call call(function->DefinedFunction, &state);
    call.Invoke(report);
    // 1 < 2 comes out true only if both locals are read from where they were written.
    EXPECT_TRUE(call.Get<bool>(Call::ReturnIndex));
}

// A Void function whose end is reachable returns at its closing brace; one whose every path
// returns gets nothing more.
TEST_F(CodeGeneratorTest, AVoidFunctionReturnsAtItsEndUnlessEveryPathReturned) {
    auto* open = tree.StaticFunction("Open");
    // These stand for the closing brace, and the test expects them back as the location of the
    // Return that the generator adds.
    open->Location.EndLine = 7;
    open->Location.EndCharacter = 2;
    tree.Add(open, tree.Local(open, "a", tree.Integer(1)));
    auto* closed = tree.StaticFunction("Closed");
    tree.Add(closed, tree.Return());
    closed->AllPathsReturn = true;
    Generate();

    const Function* openFunction = open->DefinedFunction;
    // CopyInteger initializes a, and the Return belongs to the closing brace.
    EXPECT_EQ(Opcodes(openFunction), (std::vector<Instruction>{I::CopyInteger, I::Return}));
    // Entry 1 of InstructionOffsets is where that Return starts in the code; GetCodeLocation wants
    // this offset and not the instruction's index.
    std::optional<CodeLocation> end =
        openFunction->GetCodeLocation(static_cast<int32_t>(*openFunction->Code->InstructionOffsets[1]));
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->StartLine, 7);
    EXPECT_EQ(end->StartCharacter, 2);
    EXPECT_EQ(end->PrimaryLine, 7);
    // If AllPathsReturn were ignored, a second Return would follow the written one.
    EXPECT_EQ(Opcodes(closed->DefinedFunction), (std::vector<Instruction>{I::Return}));
}

// Each literal that the checker let through becomes a constant of its type's bytes: the
// magnitude of a lowest value has that value's bits, an exponent is applied, Reals are rounded
// to single precision.
TEST_F(CodeGeneratorTest, LiteralsBecomeConstantsOfTheirTypes) {
    struct Case {
        TokenId token;
        const char* text;
        std::vector<unsigned char> bytes;
    };
    // Comparing bytes instead of values makes one table serve all types and checks Reals to the
    // last bit. The memcpy limits it to trivially copyable values.
    auto bytesOf = [](auto value) {
        std::vector<unsigned char> bytes(sizeof(value));
        std::memcpy(bytes.data(), &value, sizeof(value));
        return bytes;
    };
    // 2147483648 is 2^31, one more than an Integer can hold; its bits 0x80000000 are those of
    // INT32_MIN. 12e3 stays an Integer, 12 * 1000 = 12000. Null is as wide as a delegate and all
    // zero.
    const Case cases[] = {
        {TokenId::IntegerLiteral, "2147483647", bytesOf(int32_t{2147483647})},
        {TokenId::IntegerLiteral, "2147483648", bytesOf(INT32_MIN)},
        {TokenId::IntegerLiteral, "12e3", bytesOf(int32_t{12000})},
        {TokenId::DoubleIntegerLiteral, "99999999999d", bytesOf(int64_t{99999999999})},
        {TokenId::DoubleIntegerLiteral, "9223372036854775808d", bytesOf(INT64_MIN)},
        {TokenId::RealLiteral, "0.1", bytesOf(0.1f)},
        {TokenId::RealLiteral, "1.5e2", bytesOf(150.0f)},
        {TokenId::DoubleRealLiteral, "0.1d", bytesOf(0.1)},
        {TokenId::True, "true", {1}},
        {TokenId::False, "false", {0}},
        {TokenId::Null, "null", std::vector<unsigned char>(DelegateSize, 0)},
    };
    auto* function = tree.StaticFunction("Literals");
    std::vector<ValueNode*> values;
    for (const Case& c : cases) {
        values.push_back(tree.Literal(c.token, c.text));
        // All locals may be called "v", because references go through Variable pointers and not
        // through names.
        tree.Add(function, tree.Local(function, "v", values.back()));
    }
    Generate();

    const Vorn::PagedArena& constants = function->DefinedFunction->Code->ConstantPages;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Operand& operand = values[i]->AccessOperand;
        // The offset can be looked up in the constant pages only when the operand is a constant,
        // so a wrong kind has to stop the test here.
        ASSERT_EQ(operand.Kind, OperandKind::Constant) << cases[i].text;
        const unsigned char* at = constants.At(static_cast<uint32_t>(operand.Offset));
        // Just as many bytes are compared as the expected type has; what follows them belongs to
        // other constants or to padding.
        EXPECT_EQ(std::vector<unsigned char>(at, at + cases[i].bytes.size()), cases[i].bytes) << cases[i].text;
    }
    // This relies on null being the last row of the table.
    EXPECT_EQ(values.back()->AccessOperand.Offset % alignof(Handle), 0) << "the null constant holds pointers";
}

// Every string literal is filed and gets its own aligned handle constant, equal texts included.
TEST_F(CodeGeneratorTest, EachStringLiteralIsFiledAndHeldByAnAlignedHandle) {
    auto* function = tree.StaticFunction("Texts");
    // The C++ escapes hide the token's real text: a quote, a, a backslash, t, b and a quote.
    // Decoding makes the backslash and the t one tab.
    ValueNode* first = tree.Literal(TokenId::StringLiteral, "\"a\\tb\"");
    ValueNode* second = tree.Literal(TokenId::StringLiteral, "\"a\\tb\"");
    // An Integer constant in front takes four bytes, so a handle that needs a multiple of eight is
    // aligned only if the generator pads for it.
    tree.Add(function, tree.Local(function, "i", tree.Integer(1)));
    tree.Add(function, tree.Local(function, "a", first));
    tree.Add(function, tree.Local(function, "b", second));
    Generate();

    ASSERT_EQ(library->StringLiterals.Size(), 2u);
    EXPECT_EQ(std::string(library->StringLiterals[1]->Data()), "a\tb");
    // Equal texts must not be merged into one constant.
    EXPECT_NE(first->AccessOperand.Offset, second->AccessOperand.Offset);
    for (const ValueNode* value : {first, second}) {
        const Vorn::PagedArena& constants = function->DefinedFunction->Code->ConstantPages;
        const unsigned char* at = constants.At(static_cast<uint32_t>(value->AccessOperand.Offset));
        // The address itself is checked and not just the offset, since it depends on where the
        // page begins as well.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(at) % alignof(Handle), 0u);
        // The constant holds a handle and not characters; dereferencing it leads to the String
        // object.
        const auto* text = static_cast<const Vorn::String*>(reinterpret_cast<const Handle*>(at)->Dereference());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text->Data()), "a\tb");
    }
}

// A literal's text loses its quotes and its escapes: texts without escapes are copied as they
// stand, the others decoded, the empty one files the empty text.
TEST_F(CodeGeneratorTest, StringLiteralsFileTheirDecodedTexts) {
    struct Case {
        const char* token;
        std::string text;
    };
    // In the row that ends with a quote, the token closes with a backslash, a quote and another
    // quote: the first quote belongs to the text and only the last is removed. Two backslashes in
    // a token become one.
    const Case cases[] = {
        {"\"\"", ""},
        {"\"a\"", "a"},
        {"\"plain words, no escape {}\"", "plain words, no escape {}"},
        {"\"a\\tb\"", "a\tb"},
        {"\"\\\\\"", "\\"},
        {"\"ends with \\\"\"", "ends with \""},
        {"\"\\n starts\"", "\n starts"},
    };
    auto* function = tree.StaticFunction("Texts");
    for (const Case& c : cases) tree.Add(function, tree.Local(function, "t", tree.Literal(TokenId::StringLiteral, c.token)));
    Generate();

    // One local per row, in table order, is expected to file one text per row in the same order,
    // so an index serves both lists.
    ASSERT_EQ(library->StringLiterals.Size(), std::size(cases));
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        const Vorn::String& filed = *library->StringLiterals[i];
        // Building the string with its size also compares the length, which a search for the
        // terminating zero could miss.
        EXPECT_EQ(std::string(filed.Data(), filed.Size()), cases[i].text) << cases[i].token;
    }
}

// while, if chains, break and continue: the sum of 0 to 9 without 3, stopping before 8.
TEST_F(CodeGeneratorTest, LoopsBranchesBreaksAndContinuesRun) {
    auto* function = tree.StaticFunction("Sum", {}, Integer());
    Variable* i = tree.Add(function, tree.Local(function, "i", tree.Integer(0)))->CreatedVariable;
    Variable* sum = tree.Add(function, tree.Local(function, "sum", tree.Integer(0)))->CreatedVariable;
    WhileNode* loop = tree.Add(function, WhileBelow(i, 10));
    // The counter goes up first, because the continue skips the rest of the body; with the
    // increment at the end, i would stay at 4 and the loop would not finish.
    tree.Add(loop, Compound(TokenId::AssignmentAdd, i, tree.Integer(1)));
    IfNode* skip = tree.Part(tree.Binary(TokenId::Equality, tree.Reference(i), tree.Integer(4)));
    tree.Add(skip, tree.JumpOutOf<ContinueNode>(loop));
    IfNode* stop = tree.Part(tree.Binary(TokenId::Equality, tree.Reference(i), tree.Integer(9)));
    tree.Add(stop, tree.JumpOutOf<BreakNode>(loop));
    // The chain has no else, so when neither part applies control goes on to the addition.
    tree.Add(loop, tree.If({skip, stop}));
    // The body adds i - 1: skipping at i = 4 leaves out 3, and breaking at i = 9 leaves out 8 and
    // 9.
    tree.Add(loop, Compound(TokenId::AssignmentAdd, sum, Minus(i, 1)));
    tree.Add(function, tree.Return(tree.Reference(sum)));
    function->AllPathsReturn = true;
    Generate();

    // The terms add up to 25.
    EXPECT_EQ(RunInteger(function), 0 + 1 + 2 + 4 + 5 + 6 + 7);
}

// An if chain jumps to its end from every part but the last.
TEST_F(CodeGeneratorTest, AnIfChainJumpsToItsEndFromEveryPartButTheLast) {
    auto* function = tree.StaticFunction("Sign", {{"n", Integer()}}, Integer());
    Variable* n = tree.ParameterOf(function, 0);
    IfNode* negative = tree.Part(tree.Binary(TokenId::LessThan, tree.Reference(n), tree.Integer(0)));
    // The result -1 is a minus applied to the literal 1, since a literal carries no sign.
    tree.Add(negative, tree.Return(tree.Unary(TokenId::Negative, tree.Integer(1))));
    IfNode* zero = tree.Part(tree.Binary(TokenId::Equality, tree.Reference(n), tree.Integer(0)));
    tree.Add(zero, tree.Return(tree.Integer(0)));
    IfNode* positive = tree.Part(nullptr);
    tree.Add(positive, tree.Return(tree.Integer(1)));
    tree.Add(function, tree.If({negative, zero, positive}));
    function->AllPathsReturn = true;
    Generate();

    std::vector<Instruction> opcodes = Opcodes(function->DefinedFunction);
    // Of three parts, the first two end with a jump over the rest, although both return before
    // reaching it. Their two conditions give the two conditional jumps, and the final else has
    // none.
    EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), I::RelativeGoTo), 2);
    EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), I::IfFalseRelativeGoTo), 2);
    // Each argument takes a different part: -5 the first, 0 the second and 12 the else.
    for (auto [argument, sign] : {std::pair{-5, -1}, {0, 0}, {12, 1}})
        EXPECT_EQ(RunInteger(function, {argument}), sign) << argument;
}

// The right operand of "&&" and "||" runs only when the left one does not decide: here it
// would divide by zero.
TEST_F(CodeGeneratorTest, LogicalOperatorsSkipTheRightOperandWhenTheLeftDecides) {
    struct Case {
        TokenId token;
        const char* left;
        bool raises;
    };
    const Case cases[] = {{TokenId::LogicalAnd, "false", false}, {TokenId::LogicalAnd, "true", true},
                          {TokenId::LogicalOr, "true", false}, {TokenId::LogicalOr, "false", true}};
    std::vector<FunctionNode*> functions;
    for (const Case& c : cases) {
        // The functions become Case0 to Case3, all of them in the tree before the single Generate.
        std::string name = "Case" + std::to_string(functions.size());
        auto* function = tree.StaticFunction(name.c_str(), {}, core().BooleanType);
        // Dividing 1 by 0 raises an exception, so a pending exception shows that the right operand
        // ran. The comparison with 0 turns the quotient into the Boolean that the logical
        // operators need.
        ExpressionNode* quotient = tree.Binary(TokenId::Divide, tree.Integer(1), tree.Integer(0));
        ExpressionNode* divides = tree.Binary(TokenId::Equality, quotient, tree.Integer(0));
        TokenId literal = std::string(c.left) == "true" ? TokenId::True : TokenId::False;
        tree.Add(function, tree.Return(tree.Binary(c.token, tree.Literal(literal, c.left), divides)));
        function->AllPathsReturn = true;
        functions.push_back(function);
    }
    Generate();

    for (size_t i = 0; i < std::size(cases); ++i) {
        ExceptionReport report;
        Call call(functions[i]->DefinedFunction, &state);
        call.Invoke(report);
        EXPECT_EQ(report.HasPendingException(), cases[i].raises) << cases[i].left;
        // A call that raised has no result to read. Otherwise the result is the left operand
        // itself: false && x is false and true || x is true.
        if (!cases[i].raises) {
            EXPECT_EQ(call.Get<bool>(Call::ReturnIndex), std::string(cases[i].left) == "true");
        }
    }
}

// A continue or break that leaves scope and timeout blocks closes them on its way, innermost
// first, so that no iteration leaves a scope record or a time-out behind.
TEST_F(CodeGeneratorTest, JumpsOutOfScopeAndTimeoutBlocksCloseThem) {
    auto* function = tree.StaticFunction("Count", {}, Integer());
    Variable* i = tree.Add(function, tree.Local(function, "i", tree.Integer(0)))->CreatedVariable;
    WhileNode* loop = tree.Add(function, WhileBelow(i, 100));
    // Raised before the jumps, so that the continue cannot skip it.
    tree.Add(loop, Compound(TokenId::AssignmentAdd, i, tree.Integer(1)));
    auto* block = tree.Add(loop, new ScopeNode());
    auto* timeout = tree.Add(block, new TimeoutNode());
    timeout->Seconds = 5;
    IfNode* last = tree.Part(tree.Binary(TokenId::Equality, tree.Reference(i), tree.Integer(100)));
    tree.Add(last, tree.JumpOutOf<BreakNode>(loop));
    tree.Add(timeout, tree.If({last}));
    // Every iteration leaves through a jump: the first 99 through this continue, the hundredth
    // through the break above.
    tree.Add(timeout, tree.JumpOutOf<ContinueNode>(loop));
    tree.Add(function, tree.Return(tree.Reference(i)));
    function->AllPathsReturn = true;
    Generate();

    // The time-out ends first, then two scopes, and only then comes the jump.
    const std::vector<Instruction> closing{I::EndTimeout, I::EndScope, I::EndScope, I::RelativeGoTo};
    int32_t breakAt = Find(function->DefinedFunction, closing);
    ASSERT_GE(breakAt, 0);
    // The sequence starts with the break's own jump, three places after breakAt, so the continue's
    // closing instructions must follow the break directly.
    const std::vector<Instruction> continuing{I::RelativeGoTo, I::EndTimeout, I::EndScope, I::EndScope,
                                              I::RelativeGoTo};
    EXPECT_EQ(Find(function->DefinedFunction, continuing), breakAt + 3)
        << "the continue closes the same blocks";
    EXPECT_EQ(RunInteger(function), 100);
    // A single record lost per iteration would bring the pool to around a hundred; the limit of 8
    // just leaves room for the blocks open at one time.
    EXPECT_LT(state.ScopePool.Size(), 8u) << "every iteration gave its scope records back";
}

// A loop opens a scope for each iteration only when its code may hold handles, delegates or
// anys in it: a String taken from a call does; Integer arithmetic and a static call with an
// Integer result do not (a static function's delegate is a constant). The test follows the body:
// a loop is entered by a jump to it, and each iteration ends with one jump back.
TEST_F(CodeGeneratorTest, IterationsGetScopesOnlyWhenTheyMayHoldCountedValues) {
    auto* one = tree.StaticFunction("One", {}, Integer());
    tree.Add(one, tree.Return(tree.Integer(1)));
    one->AllPathsReturn = true;
    // Its result is a String, a counted value that the calling loop has to release.
    auto* text = tree.StaticFunction("Text", {}, core().StringType);
    tree.Add(text, tree.Return(tree.Literal(TokenId::StringLiteral, "\"x\"")));
    text->AllPathsReturn = true;
    enum class Step { Plain, CallsForInteger, CallsForString };
    struct Case {
        Step step;
        bool scoped;
    };
    const Case cases[] = {{Step::Plain, false}, {Step::CallsForInteger, false}, {Step::CallsForString, true}};
    std::vector<FunctionNode*> loops;
    for (const Case& c : cases) {
        auto* function = tree.StaticFunction(("Loop" + std::to_string(loops.size())).c_str(), {}, Integer());
        Variable* i = tree.Add(function, tree.Local(function, "i", tree.Integer(0)))->CreatedVariable;
        WhileNode* loop = tree.Add(function, WhileBelow(i, 3));
        // The call's result is kept in a local of the loop body, which is what makes the iteration
        // need a scope.
        if (c.step == Step::CallsForString)
            tree.Add(loop, tree.Local(function, "s", tree.Call(text->DefinedFunction, {})));
        ExpressionNode* step = nullptr;
        if (c.step == Step::CallsForInteger)
            step = tree.Call(one->DefinedFunction, {});
        else
            step = tree.Integer(1);
        tree.Add(loop, Compound(TokenId::AssignmentAdd, i, step));
        tree.Add(function, tree.Return(tree.Reference(i)));
        function->AllPathsReturn = true;
        loops.push_back(function);
    }
    Generate();

    for (size_t k = 0; k < std::size(cases); ++k) {
        std::vector<Instruction> opcodes = Opcodes(loops[k]->DefinedFunction);
        auto count = [&opcodes](Instruction opcode) { return std::count(opcodes.begin(), opcodes.end(), opcode); };
        // A scoped loop opens a scope in two places of its code, before the first iteration and
        // again for the following ones, and closes one in two places.
        EXPECT_EQ(count(I::BeginScope), cases[k].scoped ? 2 : 0) << k << ": the first iteration's and the next ones'";
        EXPECT_EQ(count(I::EndScope), cases[k].scoped ? 2 : 0) << k << ": each iteration's and the exit's";
        // The one unconditional jump leads to the test on entry; the conditional jump after the
        // test goes back to the body.
        EXPECT_EQ(count(I::RelativeGoTo), 1) << k;
        EXPECT_EQ(count(I::IfFalseRelativeGoTo), 0) << k;
        ASSERT_EQ(count(I::IfTrueRelativeGoTo), 1) << k;
        // One also returns 1, so i goes 0, 1, 2, 3 in all three loops.
        EXPECT_EQ(RunInteger(loops[k]), 3) << k;
    }
    EXPECT_LT(state.ScopePool.Size(), 4u);
}

// A break out of three loops closes, on its way, the scope of each inner loop whose iterations
// have one, but not the scope of the loop it breaks, which its landing closes. A loop's iterations
// have scopes when a String is kept in them or in a loop inside them.
TEST_F(CodeGeneratorTest, ABreakOutOfSeveralLoopsClosesTheScopesOfTheScopedLoopsItLeaves) {
    auto* text = tree.StaticFunction("Text", {}, core().StringType);
    tree.Add(text, tree.Return(tree.Literal(TokenId::StringLiteral, "\"x\"")));
    text->AllPathsReturn = true;
    struct Case {
        bool stringInMiddle;
        bool stringInInner;
        uint32_t closedOnTheWay;
    };
    // With the String in the middle loop, the break closes that one scope. With it in the inner
    // loop, both inner and middle have scopes, so two are closed. The outer scope is not counted,
    // because the landing closes it.
    const Case cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 2}};
    std::vector<std::pair<FunctionNode*, BreakNode*>> breaks;
    for (const Case& c : cases) {
        auto* function = tree.StaticFunction(("Break" + std::to_string(breaks.size())).c_str(), {}, Integer());
        Variable* i = tree.Add(function, tree.Local(function, "i", tree.Integer(0)))->CreatedVariable;
        WhileNode* outer = tree.Add(function, WhileBelow(i, 5));
        // The only place that raises i, so the returned value tells how often the outer body
        // began.
        tree.Add(outer, Compound(TokenId::AssignmentAdd, i, tree.Integer(1)));
        WhileNode* middle = tree.Add(outer, WhileBelow(i, 5));
        if (c.stringInMiddle) tree.Add(middle, tree.Local(function, "m", tree.Call(text->DefinedFunction, {})));
        WhileNode* inner = tree.Add(middle, WhileBelow(i, 5));
        if (c.stringInInner) tree.Add(inner, tree.Local(function, "n", tree.Call(text->DefinedFunction, {})));
        BreakNode* jump = tree.Add(inner, tree.JumpOutOf<BreakNode>(outer));
        // Set by hand like the other annotations: the break leaves three loops, inner, middle and
        // outer.
        jump->ScopeCount = 3;
        tree.Add(function, tree.Return(tree.Reference(i)));
        function->AllPathsReturn = true;
        breaks.emplace_back(function, jump);
    }
    Generate();

    for (size_t k = 0; k < std::size(cases); ++k) {
        const Function* function = breaks[k].first->DefinedFunction;
        const Vorn::Array<uint32_t>& offsets = function->Code->InstructionOffsets;
        // JumpOffset is a position in the code, while Opcodes counts instructions. The search
        // turns one into the other; if no instruction starts there it gives Size, which the next
        // check catches.
        const auto jumpAt = static_cast<uint32_t>(
            std::find(offsets.begin(), offsets.end(), static_cast<uint32_t>(breaks[k].second->JumpOffset)) -
            offsets.begin());
        ASSERT_LT(jumpAt, offsets.Size()) << k;
        std::vector<Instruction> opcodes = Opcodes(function);
        // Counts backwards from the jump how many EndScope instructions stand directly before it,
        // and stops at the start of the code.
        uint32_t closed = 0;
        while (closed < jumpAt && opcodes[jumpAt - closed - 1] == I::EndScope) ++closed;
        EXPECT_EQ(closed, cases[k].closedOnTheWay) << k;
        // i is raised once and the break then leaves all loops, which gives 1. A jump that landed
        // in the middle loop would run forever, as i would stay at 1.
        EXPECT_EQ(RunInteger(breaks[k].first), 1) << k;
    }
    EXPECT_LT(state.ScopePool.Size(), 8u) << "every scope that the breaks left was given back";
}

// A call of a Void function: the callee's frame, its this copy (skipped for a static
// function), the arguments and the call; nothing is taken from the finished callee. A static
// function's delegate is a constant, and values computed for a return or an argument go straight
// into the return slot or the callee's parameter.
TEST_F(CodeGeneratorTest, ACallPreparesTheFrameCopiesTheArgumentsAndTakesTheResult) {
    auto* fib = tree.StaticFunction("Fib", {{"n", Integer()}}, Integer());
    Variable* n = tree.ParameterOf(fib, 0);
    // Ends the recursion: 0 and 1 are their own results.
    IfNode* small = tree.Part(tree.Binary(TokenId::LessThan, tree.Reference(n), tree.Integer(2)));
    tree.Add(small, tree.Return(tree.Reference(n)));
    tree.Add(fib, tree.If({small}));
    auto* previous = tree.Call(fib->DefinedFunction, {Minus(n, 1)});
    auto* beforeThat = tree.Call(fib->DefinedFunction, {Minus(n, 2)});
    auto* sum = tree.Binary(TokenId::Add, previous, beforeThat);
    tree.Add(fib, tree.Return(sum));
    fib->AllPathsReturn = true;
    // The body is empty and AllPathsReturn is not set, so its code is the Return at its end.
    auto* noop = tree.StaticFunction("Nothing", {{"n", Integer()}});
    auto* caller = tree.StaticFunction("Caller");
    tree.Add(caller, tree.Call(noop->DefinedFunction, {tree.Integer(3)}));
    Generate();

    const Function* calling = caller->DefinedFunction;
    // In order: prepare the frame, copy this, copy the argument 3, call, and return at the
    // caller's closing brace. No copy follows the call, since a Void function leaves no result.
    const std::vector<Instruction> sequence{I::PrepForFunctionCall, I::CopyHandle, I::CopyInteger, I::FunctionCall,
                                            I::Return};
    EXPECT_EQ(Opcodes(calling), sequence);
    const auto& prepare = RecordAt<UnaryInstruction>(calling, 0);
    EXPECT_EQ(prepare.Value.Kind, OperandKind::Constant);
    // The skip counts from the start of the prepare record, so it covers that record and the this
    // copy and lands on the first argument copy.
    EXPECT_EQ(prepare.ThisCopySkip, static_cast<int32_t>(sizeof(UnaryInstruction) + sizeof(CopyInstruction)));
    const auto& thisCopy = RecordAt<CopyInstruction>(calling, 1);
    // The copy reads its this from the same delegate constant that the prepare instruction names,
    // at the place of this within a delegate.
    EXPECT_EQ(thisCopy.Source.Offset, prepare.Value.Offset + static_cast<int32_t>(DelegateThisOffset));
    EXPECT_EQ(thisCopy.Target, CopyTarget::InitializeParameter);
    std::vector<Instruction> fibCode = Opcodes(fib->DefinedFunction);
    // The addition stands right before the Return, with no copy of the sum between them.
    EXPECT_EQ(std::vector<Instruction>(fibCode.end() - 2, fibCode.end()), (std::vector{I::AddInteger, I::Return}));
    // The return value lies at the start of the frame, so offset 0 means that the addition writes
    // there directly.
    EXPECT_EQ(sum->AccessOperand.Offset, 0) << "the sum is the return value";
    for (uint32_t i = 0; i < fibCode.size(); ++i) {
        // Other copies are allowed, such as the one for "return n"; only a copy into a parameter
        // would show a detour through a temporary.
        if (fibCode[i] != I::CopyInteger) continue;
        EXPECT_NE(RecordAt<CopyInstruction>(fib->DefinedFunction, i).Target, CopyTarget::InitializeParameter)
            << "n - 1 and n - 2 are computed straight into the callee's parameter";
    }

    // Every level above 1 makes two calls, so both argument slots and results have to survive
    // nested frames. Starting from 0 and 1, the twentieth value is 6765.
    EXPECT_EQ(RunInteger(fib, {20}), 6765);
}

// Shared by the getter and the setter and kept between calls; a test that uses it sets it to a
// known value before running anything.
int32_t counterValue = 0;

void GetCounter(Call& call, ExceptionReport&) { call.Set(Call::ReturnIndex, counterValue); }
// The property is static, so the new value is argument 0.
void SetCounter(Call& call, ExceptionReport&) { counterValue = call.Get<int32_t>(0); }

// Writing a property fills a fresh slot and calls the setter with it; a compound assignment or
// "++" reads through the getter first.
TEST_F(CodeGeneratorTest, PropertyWritesCallTheSetterAfterTheGetter) {
    BoundType* settings = tree.builder.CreateBoundType(Vorn::String("Settings"), BoundType::ReferenceType, 1, 0);
    // The setter is passed before the getter; swapping them would still compile, because both have
    // the same signature.
    Property* counter = tree.builder.AddBoundGetterSetter(settings, Vorn::String("Counter"), Integer(), SetCounter,
                                                          GetCounter, LibraryBuilder::StaticOption);
    // A compound assignment and "++" need the old value as well as a place for the new one.
    constexpr int32_t readWrite = ExpressionNode::Read | ExpressionNode::Write;
    auto* assign = tree.StaticFunction("Assign");
    auto* written = tree.StaticProperty(counter, ExpressionNode::Write);
    tree.Add(assign, tree.Binary(TokenId::Assignment, written, tree.Integer(5)));
    auto* add = tree.StaticFunction("Add");
    tree.Add(add, tree.Binary(TokenId::AssignmentAdd, tree.StaticProperty(counter, readWrite), tree.Integer(3)));
    auto* increment = tree.StaticFunction("Increment");
    tree.Add(increment, tree.Unary(TokenId::Increment, tree.StaticProperty(counter, readWrite)));
    Generate();

    // The first CopyInteger puts 5 into the new slot. Then the setter's frame is prepared, this is
    // copied, the slot is copied as the argument and the setter is called. There is no getter
    // call, since the old value is not needed.
    EXPECT_EQ(Opcodes(assign->DefinedFunction),
              (std::vector<Instruction>{I::CopyInteger, I::PrepForFunctionCall, I::CopyHandle, I::CopyInteger,
                                        I::FunctionCall, I::Return}));
    EXPECT_EQ(RecordAt<CopyInstruction>(assign->DefinedFunction, 0).Target, CopyTarget::InitializeLocal);
    // The getter has no arguments, so its prepare and this copy are at 0 and 1 and its call at 2.
    // The result is then copied out and incremented before the setter's frame is prepared.
    EXPECT_EQ(Find(increment->DefinedFunction, {I::FunctionCall, I::CopyInteger, I::IncrementInteger,
                                                I::PrepForFunctionCall}),
              2);

    counterValue = 0;
    // The order matters, because the functions work on the same counter: Assign makes it 5, Add 5
    // + 3 = 8 and Increment 9.
    for (auto [function, expected] : {std::pair{assign, 5}, {add, 8}, {increment, 9}}) {
        ExceptionReport report;
        Call(function->DefinedFunction, &state).Invoke(report);
        EXPECT_EQ(counterValue, expected);
    }
}

}  // namespace
}  // namespace Mivra
