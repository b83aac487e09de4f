#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ParseSource.hpp"
#include "script/compiler/syntax/SyntaxSamples.hpp"

namespace Mivra {
namespace {

std::string Repeat(const std::string& text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
}

TEST(ParserFrameworkTest, EmptyInputYieldsAnEmptyRootWithoutErrors) {
    for (bool expressionMode : {false, true}) {
        auto parsed = Parse("  // only a comment\n", {.expressionMode = expressionMode});
        EXPECT_EQ(parsed->Root()->Classes.Size(), 0u);
        EXPECT_EQ(parsed->record.Expression, nullptr);
        EXPECT_TRUE(parsed->recorder.errors.empty());

        CompilationErrors errors;
        SyntaxTree tree;
        TreeRecord record{tree.Root, nullptr};
        Parser(&errors).ParseTokens(Vorn::Array<Token>(), record, expressionMode);
        EXPECT_EQ(tree.Root->Classes.Size(), 0u);
        EXPECT_FALSE(errors.WasError);
    }
}

// Without its End token the array ends as if it had one.
TEST(ParserFrameworkTest, TokensWithoutTheirEndTokenStopAtTheirEnd) {
    auto parsed = Parse("class A {");
    parsed->tokens.PopBack();
    CompilationErrors errors;
    ErrorRecorder recorder(errors);
    SyntaxTree tree;
    TreeRecord record{tree.Root, nullptr};
    Parser(&errors).ParseTokens(parsed->tokens, record, false);
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0].code, ErrorCode::ClassBodyNotComplete);
}

TEST(ParserFrameworkTest, ErrorsOfOneEntryAreNotReportedInTheNext) {
    auto parsed = ParseEntries({"class A { var X : Integer = 1", "var Y : Integer; }"});
    ASSERT_EQ(parsed->recorder.errors.size(), 1u);
    EXPECT_EQ(parsed->recorder.errors[0].text,
              "  In Test1.mv at line 1, character 29:\n    Variable declaration 'X' is missing a semicolon or the "
              "initialization expression is invalid. We found 'var' but we expected to find ';'.\n");
}

// Tolerant mode reports every error and takes the next class, function or "}" as the end of an
// unclosed scope.
TEST(ParserFrameworkTest, TolerantModeRecoversFromMissingClosingBraces) {
    auto parsed = Parse(
        "class A { function F() { if (a) { b = 1; }\nclass B { function G() { c; } }\nenum E { X Y }\nclass C { }",
        {.tolerant = true});
    EXPECT_FALSE(parsed->errors.WasError);
    EXPECT_EQ(parsed->ErrorNames(),
              (std::vector<std::string>{"FunctionBodyNotComplete", "ClassBodyNotComplete", "EnumBodyNotComplete"}));
    EXPECT_EQ(SyntaxSamples::Dump(parsed->Root()),
              "RootNode ( Class A ( Function F ( IfRootNode ( IfNode ( = ( [Local Variable]b 1 ) "
              "[Local Variable]a ) ) ) ) "
              "Class B ( Function G ( [Local Variable]c ) ) Class C E ( X = 0 ) )");
}

TEST(ParserFrameworkTest, TolerantRecoverySkipsNestedScopes) {
    auto parsed = Parse("class A { function F() { ) if (a) { { } } } function G() { } }", {.tolerant = true});
    EXPECT_EQ(parsed->ErrorNames(), std::vector<std::string>{"FunctionBodyNotComplete"});
    ASSERT_EQ(parsed->FirstClass()->Functions.Size(), 2u);
    EXPECT_EQ(Text(parsed->FirstClass()->Functions[1]->Name), "G");
}

TEST(ParserFrameworkTest, OnlyTheFirstErrorIsReportedByDefault) {
    auto parsed = Parse("class A { function F() { a = ; } } class B");
    EXPECT_EQ(parsed->ErrorNames(), std::vector<std::string>{"BinaryOperatorRightOperandNotFound"});
    EXPECT_EQ(parsed->Root()->Classes.Size(), 0u);
}

// Nesting deeper than the limit ends in an error instead of exhausting the native stack, whether
// it comes from brackets, blocks, types or long chains that each wrap the node before. Ten
// thousand levels would overflow the stack of a parser without the limit many times over.
TEST(ParserFrameworkTest, DeepNestingEndsInAnError) {
    const int depth = 10000;
    const std::string tooDeep[] = {
        Repeat("(", 100000) + "1" + Repeat(")", 100000),
        Repeat("-(", 100000) + "1" + Repeat(")", 100000),
        Repeat("f(", depth) + Repeat(")", depth),
        Repeat("new A() [", depth) + Repeat("]", depth),
        Repeat("\"`", depth) + "1" + Repeat("`\"", depth),
        "typeid(" + Repeat("Array[", depth) + "Integer" + Repeat("]", depth) + ")",
        "typeid(" + Repeat("delegate(a : ", depth) + "Integer" + Repeat(")", depth) + ")",
        "1" + Repeat(" + 1", depth),
        "a" + Repeat(".B", depth),
        "a" + Repeat(" as Real", depth),
        Repeat("a = ", depth) + "1",
        Repeat("(", depth),
    };
    for (const std::string& code : tooDeep) {
        auto parsed = Parse(code, {.expressionMode = true});
        ASSERT_FALSE(parsed->recorder.errors.empty()) << code.substr(0, 40);
        EXPECT_EQ(parsed->recorder.errors[0].message,
                  "An error occurred: 'Expressions, statements and types are nested more than 256 levels deep.'")
            << code.substr(0, 40);
    }
    auto statements = Parse("class A { function F() {" + Repeat("if (a) {", depth) + Repeat("}", depth) + "} }");
    EXPECT_EQ(statements->ErrorNames(), std::vector<std::string>{"CustomError"});
    auto tolerant = Parse("class A { function F() {" + Repeat("loop {", depth), {.tolerant = true});
    EXPECT_EQ(tolerant->ErrorNames()[0], "CustomError");
}

// Statements are only tried where their first token stands, but near the limit every attempt
// at an expression deepens the nesting first: the error stands where that attempt was made,
// whatever statement follows, even one that no expression could start.
TEST(ParserFrameworkTest, TheNestingErrorStandsWhereTheFirstAttemptPassedTheLimit) {
    const std::string prefix = "class A { function F() {";
    const struct {
        int blocks;
        std::string statement;
        // Of the error's character past the statement's first one.
        int offset;
    } cases[] = {
        {254, "a;", 2},  {254, "break;", 6}, {254, "var x = 1;", 10}, {254, "if (b) { }", 0},
        {254, ";", 0},   {254, "}", 0},      {253, "if (b) { }", 9},
    };
    for (const auto& c : cases) {
        auto parsed = Parse(prefix + Repeat("if (a) {", c.blocks) + c.statement + Repeat("}", c.blocks) + "} }");
        ASSERT_FALSE(parsed->recorder.errors.empty()) << c.statement;
        const auto& error = parsed->recorder.errors[0];
        EXPECT_EQ(error.code, ErrorCode::CustomError) << c.statement;
        const int statementStart = static_cast<int>(prefix.size()) + 8 * c.blocks + 1;
        EXPECT_EQ(error.character, statementStart + c.offset) << c.blocks << " " << c.statement;
    }
}

TEST(ParserFrameworkTest, NestingWithinTheLimitParses) {
    EXPECT_EQ(ExpressionText(Repeat("(", 200) + "a" + Repeat(")", 200)), "[Local Variable]a");
    EXPECT_TRUE(ExpressionText("typeid(" + Repeat("Array[", 100) + "Integer" + Repeat("]", 100) + ")")
                    .starts_with("TypeIdNode { Array[Array["));
    auto chain = Parse("1" + Repeat(" + 1", 200), {.expressionMode = true});
    EXPECT_FALSE(chain->errors.WasError);
    // A chain counts one level per operator, after the expression's own, up to the limit; a
    // tighter chain's levels are given back when a looser operator follows it.
    const int depth = Parser::MaxNestingDepth;
    EXPECT_FALSE(Parse("1" + Repeat(" * 1", depth - 1), {.expressionMode = true})->errors.WasError);
    EXPECT_TRUE(Parse("1" + Repeat(" * 1", depth), {.expressionMode = true})->errors.WasError);
    auto mixed = Parse("1" + Repeat(" * 1", depth - 1) + " + 1" + Repeat(" * 1", depth - 2) + " == 1" +
                           Repeat(" || 1 << 1", depth / 2),
                       {.expressionMode = true});
    EXPECT_FALSE(mixed->errors.WasError);
    // An "else if" chain does not nest, however long it is.
    auto ifChain = Parse("class A { function F() { if (a) { }" + Repeat(" else if (a) { }", 5000) + " } }");
    ASSERT_FALSE(ifChain->errors.WasError);
    EXPECT_EQ(static_cast<IfRootNode*>(ifChain->Body()[0])->IfParts.Size(), 5001u);
}

std::vector<std::string> SamplePrograms() {
    std::vector<std::string> programs;
    for (const auto& file : std::filesystem::directory_iterator("tests/script/compiler/parser/Samples")) {
        std::ifstream stream(file.path());
        std::stringstream code;
        code << stream.rdbuf();
        programs.push_back(code.str());
    }
    return programs;
}

// The sample programs, which also seed the parser's fuzz target, use every declaration,
// statement and expression form.
TEST(ParserFrameworkTest, SampleProgramsParseWithoutErrors) {
    const std::vector<std::string> programs = SamplePrograms();
    for (const std::string& code : programs) {
        auto parsed = Parse(code);
        EXPECT_EQ(parsed->ErrorNames(), std::vector<std::string>{}) << code;
        EXPECT_NE(parsed->Root()->TypesInOrder.Size(), 0u) << code;
    }
    EXPECT_EQ(programs.size(), 3u);
}

using ParentLinks = std::vector<std::pair<SyntaxNode*, SyntaxNode*>>;

// Every node below the node, those that walkers skip included, with its parent, in walk order.
void CollectParents(SyntaxNode* node, ParentLinks& links) {
    links.emplace_back(node, node->Parent);
    Vorn::Array<SyntaxNode**> slots;
    node->PopulateChildren(slots);
    node->PopulateNonTraversedChildren(slots);
    for (uint32_t i = 0; i < slots.Size(); ++i) CollectParents(**slots[i], links);
}

// The parser links each child as it attaches it, as FixParentPointers would; the nodes that
// walkers skip, a local variable's attributes with what they hold and the copies a "foreach"
// keeps, have no parent of their own.
TEST(ParserFrameworkTest, ParsingLinksEveryNodeToItsParent) {
    std::vector<std::string> programs = SamplePrograms();
    programs.push_back(
        "[Tag(\"a`1 + 2`b\")] class A : B {\n"
        "  [Tag(1)] var P : Integer { get { return 1; } set { } }\n"
        "  function F(list : Array[Integer]) {\n"
        "    [Tag(new C() [X = 1], -2)] var x = 1;\n"
        "    foreach (var item in list.All) { x += item; }\n"
        "    var y = new Array[Integer]() [1, [2, 3]];\n"
        "    timeout (2) { scope { debug break; } }\n"
        "  }\n"
        "}\n");
    for (const std::string& code : programs) {
        auto parsed = Parse(code);
        ASSERT_EQ(parsed->ErrorNames(), std::vector<std::string>{}) << code;
        ParentLinks parsedLinks;
        CollectParents(parsed->Root(), parsedLinks);
        FixParentPointers(parsed->Root(), nullptr);
        ParentLinks fixedLinks;
        CollectParents(parsed->Root(), fixedLinks);
        EXPECT_EQ(parsedLinks, fixedLinks) << code;

        for (auto [node, parent] : parsedLinks) {
            ParentLinks skipped;
            if (auto* variable = dynamic_cast<LocalVariableNode*>(node))
                for (AttributeNode* attribute : variable->Attributes) CollectParents(attribute, skipped);
            if (auto* loop = dynamic_cast<ForEachNode*>(node)) {
                skipped.emplace_back(loop->NonTraversedVariable, loop->NonTraversedVariable->Parent);
                skipped.emplace_back(loop->NonTraversedRange, loop->NonTraversedRange->Parent);
            }
            for (auto [skippedNode, skippedParent] : skipped) EXPECT_EQ(skippedParent, nullptr) << code;
        }
    }
}

}  // namespace
}  // namespace Mivra
