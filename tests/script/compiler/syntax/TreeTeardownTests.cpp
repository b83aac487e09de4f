#include <gtest/gtest.h>

#include "SyntaxSamples.hpp"
#include "script/LiveObjectCheck.hpp"
#include "script/compiler/syntax/TreeTeardown.hpp"

namespace Mivra {
namespace {

using namespace SyntaxSamples;

class TreeTeardownTest : public testing::Test {
protected:
    LiveObjectCheck live;
};

// Each class's destructor runs in place for what it holds outside the arena: the check finds
// every name, comment, list page and location record of the samples given back.
TEST_F(TreeTeardownTest, EveryNodeClassGivesBackWhatItHoldsOutsideTheArena) {
    for (const NodeSample& sample : NodeSamples()) {
        SCOPED_TRACE(sample.text);
        NodeArena arena;
        // The teardown reaches a child through its slot alone, so the slot may hold a node of
        // any class.
        ReturnNode holder;
        SyntaxNode*& held = *holder.ReturnValue.Slot();
        {
            NodeArena::Scope scope(arena);
            held = sample.make();
            held->Comments.PushBack(Vorn::String("// kept outside the arena"));
        }
        arena.StopReuse();
        DestroyChildrenBeforeArena(holder, arena);
        EXPECT_EQ(held, nullptr);
    }
}

// A root node below the top runs a teardown of its own within this one; what follows it is
// still this teardown's to destroy, once each.
TEST_F(TreeTeardownTest, ARootNodeBelowTheTopLeavesWhatFollowsItToTheTeardown) {
    NodeArena arena;
    BinaryOperatorNode holder;
    {
        NodeArena::Scope scope(arena);
        *holder.LeftOperand.Slot() = MakeSample("RootNode");
        holder.RightOperand = Binary(GetTokens().plus, Literal("1"), Reference("b"));
    }
    arena.StopReuse();
    DestroyChildrenBeforeArena(holder, arena);
    EXPECT_EQ(holder.RightOperand, nullptr);
}

// A list of a node in the arena whose later entries were appended outside it holds pages from
// the heap, which the teardown gives back while it leaves the arena's pages to the arena: lists
// of children and lists of references alike.
TEST_F(TreeTeardownTest, ListPagesMadeOutsideTheArenaAreGivenBack) {
    NodeArena arena;
    ReturnNode holder;
    ClassNode* node = nullptr;
    {
        NodeArena::Scope scope(arena);
        node = new ClassNode();
        node->AllMembers.PushBack(node->Attributes.PushBack(Attribute()));
        *holder.ReturnValue.Slot() = node;
    }
    for (int i = 0; i < 9; ++i) node->AllMembers.PushBack(node->Attributes.PushBack(Attribute()));
    ASSERT_EQ(ArenaOf(node->Attributes[8]), nullptr);
    arena.StopReuse();
    DestroyChildrenBeforeArena(holder, arena);
    EXPECT_EQ(holder.ReturnValue, nullptr);
}

// A node made outside the arena is deleted with what it owns from elsewhere, while the arena's
// nodes above and below it are only taken apart in place.
TEST_F(TreeTeardownTest, NodesAndTypesFromElsewhereAreDeletedWithTheirSubtrees) {
    NodeArena arena;
    const Tokens& tokens = GetTokens();
    ExpressionNode* left = nullptr;
    ExpressionNode* right = nullptr;
    SyntaxType* argument = nullptr;
    {
        NodeArena::Scope scope(arena);
        left = Literal("2");
        right = Reference("b");
        argument = Named("Integer");
    }
    BinaryOperatorNode* fromHeap = Binary(tokens.minus, left, right);
    auto* castFromHeap = new TypeCastNode();
    castFromHeap->Type = Template("Array", {argument});
    ReturnNode holder;
    {
        NodeArena::Scope scope(arena);
        auto* scopeNode = new ScopeNode();
        scopeNode->Statements.PushBack(Binary(tokens.plus, Literal("1"), fromHeap));
        castFromHeap->Operand = Literal("3");
        scopeNode->Statements.PushBack(castFromHeap);
        *holder.ReturnValue.Slot() = scopeNode;
    }
    ASSERT_EQ(ArenaOf(*holder.ReturnValue.Slot()), &arena);
    ASSERT_EQ(ArenaOf(fromHeap), nullptr);
    arena.StopReuse();
    DestroyChildrenBeforeArena(holder, arena);
    EXPECT_EQ(holder.ReturnValue, nullptr);
}

// The sweep takes apart every node the arena holds, the top node among them, and those no slot
// holds any more.
TEST_F(TreeTeardownTest, NodesOfTheArenaOutsideTheTreeAreTakenApartToo) {
    NodeArena arena;
    ExpressionNode* top = nullptr;
    {
        NodeArena::Scope scope(arena);
        top = Binary(GetTokens().plus, Literal("1"), Reference("b"));
        Reference("detached")->Comments.PushBack(Vorn::String("// kept outside the arena"));
    }
    arena.StopReuse();
    DestroyChildrenBeforeArena(*top, arena);
}

}  // namespace
}  // namespace Mivra
