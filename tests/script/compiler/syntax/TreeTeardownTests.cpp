#include <gtest/gtest.h>

#include "SyntaxSamples.hpp"
#include "script/LiveObjectCheck.hpp"
#include "script/compiler/syntax/TreeTeardown.hpp"

namespace Mivra {
namespace {

using namespace SyntaxSamples;

// A node that holds any one node as its child.
class Holder : public SyntaxNode {
public:
    BoundType* GetDerivedType() const override { return nullptr; }
    void PopulateChildren(Vorn::Array<SyntaxNode**>& slots) override { Held.AppendTo(slots); }

    Child<SyntaxNode> Held;

protected:
    SyntaxNode* Copy() const override { return nullptr; }
};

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
        Holder holder;
        {
            NodeArena::Scope scope(arena);
            holder.Held = sample.make();
            holder.Held->Comments.PushBack(Vorn::String("// kept outside the arena"));
        }
        arena.StopReuse();
        DestroyChildrenBeforeArena(holder, arena);
        EXPECT_EQ(holder.Held, nullptr);
    }
}

// A node made outside the arena is deleted with everything below it, the arena's nodes there
// included, while the arena's nodes around it are only destroyed in place.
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
    ScopeNode* scopeNode = nullptr;
    {
        NodeArena::Scope scope(arena);
        scopeNode = new ScopeNode();
        scopeNode->Statements.PushBack(Binary(tokens.plus, Literal("1"), fromHeap));
        castFromHeap->Operand = Literal("3");
        scopeNode->Statements.PushBack(castFromHeap);
    }
    ASSERT_EQ(ArenaOf(scopeNode), &arena);
    ASSERT_EQ(ArenaOf(fromHeap), nullptr);
    arena.StopReuse();
    DestroyChildrenBeforeArena(*scopeNode, arena);
    scopeNode->~ScopeNode();
}

}  // namespace
}  // namespace Mivra
