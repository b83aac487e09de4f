#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SyntaxSamples.hpp"
#include "script/LiveObjectCheck.hpp"
#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/syntax/SyntaxWalker.hpp"

namespace Mivra {
namespace {

using namespace SyntaxSamples;
using Texts = std::vector<std::string>;

// A walk's context that carries the flags each handler answers with.
struct TestContext : WalkerContext {
    uint32_t firstFlags = WalkerContext::WalkChildren;
    uint32_t secondFlags = WalkerContext::WalkChildren;
};

// The walker's owner: its handlers note what they see.
struct Recorder {
    Texts seen;
    // Where Fail records its error.
    CompilationErrors* errors = nullptr;
    // The list that Grow appends to.
    NodeList<StatementNode>* list = nullptr;

    // Notes every node and lets the walk go on into its children.
    void Visit(SyntaxNode** slot, TestContext& context) {
        seen.push_back(Text((*slot)->ToString()));
        context.Flags = WalkerContext::WalkChildren;
    }
    void First(SyntaxNode**, TestContext& context) {
        seen.push_back("first");
        context.Flags = context.firstFlags;
    }
    void Second(SyntaxNode**, TestContext& context) {
        seen.push_back("second");
        context.Flags = context.secondFlags;
    }
    void Fail(SyntaxNode**, TestContext& context) {
        errors->WasError = true;
        context.Flags = WalkerContext::WalkChildren;
    }
    void Abort(SyntaxNode**, TestContext& context) { context.Flags = WalkerContext::AbortWalk; }
    void Grow(SyntaxNode**, TestContext&) {
        if (list->Size() < 3) list->PushBack(Reference("x"));
    }
};

class SyntaxWalkerTest : public testing::Test {
protected:
    // A scope holding 1 + x, then "return 2".
    ScopeNode* MakeScope() {
        auto* scope = new ScopeNode();
        scope->Statements.PushBack(Binary(GetTokens().plus, Literal("1"), Reference("x")));
        auto* result = new ReturnNode();
        result->ReturnValue = Literal("2");
        scope->Statements.PushBack(result);
        return scope;
    }

    Texts WalkScope(TestContext& context) {
        ScopeNode* scope = MakeScope();
        SyntaxNode* root = scope;
        walker.Walk(&recorder, &root, context);
        delete scope;
        return recorder.seen;
    }

    LiveObjectCheck live;
    SyntaxWalker walker;
    Recorder recorder;
};

TEST_F(SyntaxWalkerTest, VisitsEveryChildListInWalkOrderAndSkipsWhatWalkersMustNotSee) {
    SyntaxNode* root = MakeSample("RootNode");
    auto* run = new FunctionNode();
    run->Name = Vorn::String("Run");
    for (const char* statement :
         {"IfRootNode", "ForEachNode", "count", "StringInterpolantNode", "CreationInitializerNode", "[...]"})
        run->Statements.PushBack(static_cast<StatementNode*>(MakeSample(statement)));
    static_cast<RootNode*>(root)->Classes[0]->Functions.PushBack(run);

    walker.Register<SyntaxNode, &Recorder::Visit>(true);
    TestContext context;
    walker.Walk(&recorder, &root, context);

    const Texts attribute = {"AttributeNode", "(...)", "1"};
    const Texts function = {"ReturnNode", "1", "dt", "AttributeNode", "(...)", "1"};
    Texts expected = {"RootNode", "Class Player"};
    auto append = [&expected](std::initializer_list<Texts> parts) {
        for (const Texts& part : parts) expected.insert(expected.end(), part.begin(), part.end());
    };
    append({attribute, {"SendsEventNode", "Health", "100"}, attribute, {"Function [GetHealth]"}, function,
            {"Function [SetHealth]"}, function, {"ConstructorNode", "health", "DestructorNode", "Function Update"},
            function, {"Function Run"}});
    append({{"IfRootNode", "IfNode", "[Local Variable]x", "[Local Variable]ready", "IfNode", "[Local Variable]y"},
            {"ForEachNode", "[Local Variable]step", "[Local Variable]going", "i", "0", "[itemRange]",
             "[Local Variable]start", "[Local Variable]next"},
            {"count", "1"},
            {"StringInterpolantNode", "\"a", "[Local Variable]x", "b\""},
            {"CreationInitializerNode", "(...)", "CreationCallNode", "CreationAddInitializerNode", "2",
             "CreationMemberInitializerNode", "1", "=", ".X", "UnnamedOperandNode", "1", "(...)", ".Add",
             "UnnamedOperandNode", "2"},
            {"[...]", "[Local Variable]grid", "1", "2"},
            {"Color", "Red = 2"},
            attribute});
    EXPECT_EQ(recorder.seen, expected);
    delete root;
}

TEST_F(SyntaxWalkerTest, MatchedHandlersDecideWhetherTheChildrenAreWalked) {
    constexpr uint32_t Children = WalkerContext::WalkChildren;
    constexpr uint32_t Skip = WalkerContext::SkipRemainingEntries;
    struct Case {
        uint32_t first;
        uint32_t second;
        Texts seen;
    };
    const Case cases[] = {
        // Both ask for the children: they are walked after the second handler ran.
        {Children, Children, {"ScopeNode", "+", "first", "second", "1", "[Local Variable]x", "ReturnNode", "2"}},
        // One handler that does not ask is enough to keep them out.
        {Children, 0, {"ScopeNode", "+", "first", "second", "ReturnNode", "2"}},
        {0, Children, {"ScopeNode", "+", "first", "second", "ReturnNode", "2"}},
        // The first handler ends the dispatch; its answer alone decides.
        {Children | Skip, 0, {"ScopeNode", "+", "first", "1", "[Local Variable]x", "ReturnNode", "2"}},
        {Skip, Children, {"ScopeNode", "+", "first", "ReturnNode", "2"}},
    };
    walker.Register<SyntaxNode, &Recorder::Visit>(true);
    walker.Register<BinaryOperatorNode, &Recorder::First>();
    walker.Register<BinaryOperatorNode, &Recorder::Second>();
    for (const Case& test : cases) {
        recorder.seen.clear();
        TestContext context;
        context.firstFlags = test.first;
        context.secondFlags = test.second;
        EXPECT_EQ(WalkScope(context), test.seen) << test.first << " " << test.second;
    }
}

TEST_F(SyntaxWalkerTest, AnEntryMatchesDerivedClassesOnlyWhenAskedTo) {
    auto* variable = new LocalVariableNode();
    variable->Name = Vorn::String("count");
    variable->InitialValue = Binary(GetTokens().plus, Literal("1"), Reference("x"));
    SyntaxNode* root = variable;
    TestContext context;

    walker.Register<ExpressionNode, &Recorder::Visit>(false);
    walker.Walk(&recorder, &root, context);
    EXPECT_EQ(recorder.seen, Texts{});

    SyntaxWalker derived;
    derived.Register<ExpressionNode, &Recorder::Visit>(true);
    derived.Walk(&recorder, &root, context);
    EXPECT_EQ(recorder.seen, (Texts{"+", "1", "[Local Variable]x"}));
    delete variable;
}

TEST_F(SyntaxWalkerTest, AHandlerCanDetachItsNodeOrReplaceAChild) {
    walker.Register<SyntaxNode, &Recorder::Visit>(true);
    // Deletes the sum and nulls its slot: no further entry sees it and the walk goes on with
    // the next statement.
    walker.Register<BinaryOperatorNode>([](void*, SyntaxNode** slot, WalkerContext&) {
        delete *slot;
        *slot = nullptr;
    });
    walker.Register<BinaryOperatorNode, &Recorder::First>();
    // Wraps the returned value in an implicit cast, as the type checker does, before the walk
    // reaches it.
    walker.Register<ReturnNode>([](void*, SyntaxNode** slot, WalkerContext& context) {
        auto* result = static_cast<ReturnNode*>(*slot);
        auto* cast = new TypeCastNode();
        cast->Operand = result->ReturnValue.Get();
        result->ReturnValue = cast;
        context.Flags = WalkerContext::WalkChildren;
    });
    ScopeNode* scope = MakeScope();
    SyntaxNode* root = scope;
    TestContext context;
    walker.Walk(&recorder, &root, context);
    EXPECT_EQ(recorder.seen, (Texts{"ScopeNode", "+", "ReturnNode", "Implicit cast", "2"}));
    EXPECT_EQ(scope->Statements[0], nullptr);
    delete scope;
}

TEST_F(SyntaxWalkerTest, NothingMoreIsDispatchedOnceAnErrorIsRecorded) {
    CompilationErrors errors;
    recorder.errors = &errors;
    walker.Errors = &errors;
    walker.Register<SyntaxNode, &Recorder::Visit>(true);
    walker.Register<BinaryOperatorNode, &Recorder::Fail>();
    TestContext context;
    EXPECT_EQ(WalkScope(context), (Texts{"ScopeNode", "+"}));
    EXPECT_TRUE(walker.IsAborted());
}

TEST_F(SyntaxWalkerTest, AnAbortedWalkerWalksNothingMore) {
    walker.Register<SyntaxNode, &Recorder::Visit>(true);
    walker.Register<BinaryOperatorNode, &Recorder::Abort>();
    TestContext context;
    EXPECT_EQ(WalkScope(context), (Texts{"ScopeNode", "+"}));
    EXPECT_TRUE(walker.Aborted);
    recorder.seen.clear();
    EXPECT_EQ(WalkScope(context), Texts{});
}

TEST_F(SyntaxWalkerTest, AListWalkTakesEntriesAppendedDuringTheWalk) {
    auto* scope = new ScopeNode();
    scope->Statements.PushBack(Reference("x"));
    recorder.list = &scope->Statements;
    walker.Register<LocalVariableReferenceNode, &Recorder::Grow>();
    walker.Register<SyntaxNode, &Recorder::Visit>(true);
    TestContext context;
    walker.WalkList(&recorder, scope->Statements, context);
    EXPECT_EQ(recorder.seen, (Texts{"[Local Variable]x", "[Local Variable]x", "[Local Variable]x"}));
    delete scope;
}

}  // namespace
}  // namespace Mivra
