#include <gtest/gtest.h>

#include <vector>

#include "SyntaxSamples.hpp"
#include "script/LiveObjectCheck.hpp"

namespace Mivra {
namespace {

using namespace SyntaxSamples;

class NodeListTest : public testing::Test {
protected:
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

}  // namespace
}  // namespace Mivra
