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

// The nodes below node in the order of its slot operations, node first.
void AppendInSlotOrder(SyntaxNode* node, std::vector<SyntaxNode*>& nodes) {
    nodes.push_back(node);
    Vorn::Array<SyntaxNode**> children;
    node->PopulateChildren(children);
    for (SyntaxNode** child : children) AppendInSlotOrder(*child, nodes);
}

// The walker lists each class's children by itself; it visits what the slot operations report,
// in their order, for every class with every slot filled and with its first child detached.
TEST_F(SyntaxWalkerTest, EveryNodeClassIsWalkedInTheOrderOfItsSlots) {
    std::vector<SyntaxNode*> visited;
    walker.Register<SyntaxNode>(
        [](void* user, SyntaxNode** slot, WalkerContext& context) {
            static_cast<std::vector<SyntaxNode*>*>(user)->push_back(*slot);
            context.Flags = WalkerContext::WalkChildren;
        },
        true);
    for (const NodeSample& sample : NodeSamples()) {
        SCOPED_TRACE(sample.text);
        SyntaxNode* root = sample.make();
        for (bool detached : {false, true}) {
            if (detached) {
                Vorn::Array<SyntaxNode**> children;
                root->PopulateChildren(children);
                if (children.Size() == 0) continue;
                delete **children[0];
                **children[0] = nullptr;
            }
            std::vector<SyntaxNode*> expected;
            AppendInSlotOrder(root, expected);
            visited.clear();
            TestContext context;
            walker.Walk(&visited, &root, context);
            EXPECT_EQ(visited, expected) << (detached ? "first child detached" : "every slot filled");
        }
        delete root;
    }
}

// The children to walk are those the node holds when the walk reaches them: a slot that a
// handler fills, or a list entry that it appends, during the walk of a sibling is not walked.
TEST_F(SyntaxWalkerTest, ChildrenAddedWhileTheSiblingsAreWalkedAreNotWalked) {
    walker.Register<SyntaxNode, &Recorder::Visit>(true);
    // A node with single children only, and one with a list and a single child.
    auto* sum = Binary(GetTokens().plus, Reference("a"), nullptr);
    auto* ifPart = new IfNode();
    ifPart->Statements.PushBack(Reference("a"));
    struct Case {
        SyntaxNode* node;
        Texts seen;
    };
    walker.Register<LocalVariableReferenceNode>([](void*, SyntaxNode** slot, WalkerContext& context) {
        SyntaxNode* parent = (*slot)->Parent;
        if (auto* binary = dynamic_cast<BinaryOperatorNode*>(parent); binary && !binary->RightOperand)
            binary->RightOperand = Reference("b");
        if (auto* scope = dynamic_cast<IfNode*>(parent); scope && !scope->Condition) {
            scope->Condition = Reference("b");
            scope->Statements.PushBack(Reference("c"));
        }
        context.Flags = WalkerContext::WalkChildren;
    });
    for (const Case& test : {Case{sum, {"+", "[Local Variable]a"}}, Case{ifPart, {"IfNode", "[Local Variable]a"}}}) {
        FixParentPointers(test.node, nullptr);
        recorder.seen.clear();
        SyntaxNode* root = test.node;
        TestContext context;
        walker.Walk(&recorder, &root, context);
        EXPECT_EQ(recorder.seen, test.seen);
        delete test.node;
    }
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

// A class's handlers run on the node they were chosen for even once one of them has put
// another node in the slot; the children walked are those of the node left there. Covered
// for a class of one handler and a class of two.
TEST_F(SyntaxWalkerTest, TheChildrenWalkedAreThoseOfTheNodeTheHandlersLeaveInTheSlot) {
    for (bool secondHandler : {false, true}) {
        SyntaxWalker replacing;
        // Puts "return 5" in place of the sum.
        replacing.Register<BinaryOperatorNode>([](void*, SyntaxNode** slot, WalkerContext& context) {
            auto* result = new ReturnNode();
            result->ReturnValue = Literal("5");
            delete *slot;
            *slot = result;
            context.Flags = WalkerContext::WalkChildren;
        });
        if (secondHandler) replacing.Register<BinaryOperatorNode, &Recorder::First>();
        replacing.Register<ReturnNode, &Recorder::Visit>();
        replacing.Register<ValueNode, &Recorder::Visit>();
        recorder.seen.clear();
        ScopeNode* scope = MakeScope();
        SyntaxNode* root = scope;
        TestContext context;
        replacing.Walk(&recorder, &root, context);
        const Texts seen = secondHandler ? Texts{"first", "5", "ReturnNode", "2"} : Texts{"5", "ReturnNode", "2"};
        EXPECT_EQ(recorder.seen, seen) << (secondHandler ? "two handlers" : "one handler");
        delete scope;
    }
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

    // The same where the failing handler is the only one of its class.
    errors.WasError = false;
    SyntaxWalker failing;
    failing.Errors = &errors;
    failing.Register<BinaryOperatorNode, &Recorder::Fail>();
    failing.Register<ValueNode, &Recorder::Visit>();
    recorder.seen.clear();
    ScopeNode* scope = MakeScope();
    SyntaxNode* root = scope;
    failing.Walk(&recorder, &root, context);
    EXPECT_EQ(recorder.seen, Texts{});
    EXPECT_TRUE(failing.Aborted);
    delete scope;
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
