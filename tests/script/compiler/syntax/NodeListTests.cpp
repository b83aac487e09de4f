/*
 * Checks that a node list refuses null, keeps its entries in place as it grows, and copies
 * pointers instead of nodes. Nodes put in a bare list are deleted by the test, whereas those in a
 * scope's list are left to the scope.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SyntaxSamples.hpp"
#include "script/LiveObjectCheck.hpp"

namespace Mivra {
namespace {

using namespace SyntaxSamples;

class NodeListTest : public testing::Test {
protected:
    // As a fixture member it is built before the test body and destroyed after it, so it spans the
    // nodes made there.
    LiveObjectCheck live;
};

TEST_F(NodeListTest, NullIsNotAppended) {
    NodeList<ExpressionNode> list;
    EXPECT_EQ(list.PushBack(nullptr), nullptr);
    EXPECT_EQ(list.Size(), 0u);
}

// A walker may hold the address of an entry while a handler appends to the list.
TEST_F(NodeListTest, EntriesKeepTheirAddressesWhileTheListGrowsPageByPage) {
    auto* scope = new ScopeNode();
    std::vector<SyntaxNode**> slots;
    for (int i = 0; i < 64; ++i) {
        scope->Statements.PushBack(Literal("1"));
        slots.push_back(scope->Statements.Slot(scope->Statements.Size() - 1));
    }
    ValueNode* last = Literal("65");
    EXPECT_EQ(scope->Statements.PushBack(last), last);
    EXPECT_EQ(scope->Statements.Size(), 65u);
    for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(scope->Statements.Slot(i), slots[i]);
    EXPECT_EQ(scope->Statements[64], last);

    uint32_t visited = 0;
    for (StatementNode* statement : scope->Statements) visited += statement != nullptr ? 1 : 0;
    EXPECT_EQ(visited, 65u);
    delete scope;
}

// Copies share the nodes; a detached (null) entry stays in its place in the copy.
TEST_F(NodeListTest, CopiesHoldTheSameEntriesAcrossPages) {
    std::vector<ValueNode*> nodes;
    NodeList<ExpressionNode> list;
    for (int i = 0; i < 20; ++i) nodes.push_back(static_cast<ValueNode*>(list.PushBack(Literal("1"))));
    *list.Slot(9) = nullptr;

    NodeList<ExpressionNode> copy(list);
    NodeList<ExpressionNode> assigned;
    assigned.PushBack(nodes[0]);
    // The entry already in the target must be replaced, not added to: the size becomes 20, not 21.
    assigned = copy;
    for (const NodeList<ExpressionNode>* each : {&copy, &assigned}) {
        ASSERT_EQ(each->Size(), 20u);
        for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ((*each)[i], i == 9 ? nullptr : nodes[i]) << i;
    }
    Vorn::Array<SyntaxNode**> slots;
    copy.AppendTo(slots);
    // The null at index 9 is skipped, which leaves 19 of the 20 slots.
    EXPECT_EQ(slots.Size(), 19u);

    list.Clear();
    EXPECT_EQ(list.Size(), 0u);
    // Both copies still hold these pointers when they are destroyed, so a list must not touch its
    // nodes then.
    for (ValueNode* node : nodes) delete node;
}

}  // namespace
}  // namespace Mivra
