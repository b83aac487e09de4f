/*
 * Compares the answers of BinaryOperatorCache::Get with those of
 * OperatorTables::GetBinaryOperator, which serves as the reference. A TypeStore supplies
 * script-like types that join the core library's, the precedence levels supply the binary tokens,
 * and one cache object runs twice through the product of types and tokens. ExpectSameRow then
 * compares the two answers field by field, for accepted and rejected combinations alike.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "script/compiler/operators/BinaryOperatorCache.hpp"
#include "script/compiler/operators/OperatorTables.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/TypeStore.hpp"

namespace Mivra {
namespace {

// The fields are compared even when IsValid is false, so a cached rejection must match the tables'
// rejection in full and not just in its flag.
void ExpectSameRow(const OperatorInfo& cached, const OperatorInfo& looked) {
    EXPECT_EQ(cached.IsValid, looked.IsValid);
    EXPECT_EQ(cached.LeftType, looked.LeftType);
    EXPECT_EQ(cached.RightType, looked.RightType);
    EXPECT_EQ(cached.LeftCastType, looked.LeftCastType);
    EXPECT_EQ(cached.RightCastType, looked.RightCastType);
    EXPECT_EQ(cached.ResultType, looked.ResultType);
    EXPECT_EQ(cached.Token, looked.Token);
    EXPECT_EQ(cached.Opcode, looked.Opcode);
    EXPECT_EQ(cached.OperandsSwapped, looked.OperandsSwapped);
    EXPECT_EQ(cached.Io, looked.Io);
}

// Every kind of operand type crossed with every binary operator, twice: the cache answers what
// the tables answer, on the look-ups that fill its places and on those that find them, while
// the many keys that share each place keep taking it from each other.
TEST(BinaryOperatorCacheTest, AnswersAsTheTablesDoForEveryKindOfType) {
    Core& core = Core::GetInstance();
    TypeStore store;
    BoundType* base = store.Class("Base");
    BoundType* colour = store.Value("Colour", 4);
    // Value makes a plain value type; this mark is what turns it into an enum, so it is set before
    // the first look-up.
    colour->SpecialType = BoundType::Enum;
    BoundType* layers = store.Value("Layers", 4);
    layers->SpecialType = BoundType::Flags;
    std::vector<Type*> types = {core.DoubleIntegerType,
                                core.DoubleRealType,
                                TypeId<Vorn::String>(),
                                TypeId<StringRange>(),
                                core.NullType,
                                core.VoidType,
                                Core::GetAnyType(),
                                base,
                                store.Class("Derived", base),
                                store.Class("Other"),
                                store.Value("Point", 8),
                                colour,
                                layers,
                                store.Signature({{"value", core.IntegerType}}, nullptr)};
    for (BoundType* type : core.IntegerFamilyList) types.push_back(type);
    for (BoundType* type : core.RealFamilyList) types.push_back(type);
    for (BoundType* type : core.BooleanFamily) types.push_back(type);

    const OperatorTables& tables = OperatorTables::GetInstance();
    std::vector<TokenId> tokens;
    // Levels past the last one answer with an empty list, so the bound of 32 need not match the
    // number of levels.
    for (int32_t level = 0; level < 32; ++level)
        for (const PrecedenceInfo& info : tables.GetPrecedenceLevel(level))
            if (info.IsBinary) tokens.push_back(info.Token);
    // With an empty token list the loops below would compare nothing and still pass.
    ASSERT_GT(tokens.size(), 20u);

    // One cache serves both passes: a new one for the second pass would have nothing to find.
    auto cache = std::make_unique<BinaryOperatorCache>();
    for (int pass = 0; pass < 2; ++pass) {
        for (Type* left : types) {
            for (Type* right : types) {
                for (TokenId token : tokens) {
                    SCOPED_TRACE(std::string(left->GetTypeName().Data()) + " " + std::to_string(static_cast<int>(token)) +
                                 " " + right->GetTypeName().Data());
                    // The tables are asked with conversions allowed, because Get takes no argument
                    // that turns them off.
                    ExpectSameRow(cache->Get(left, right, token), tables.GetBinaryOperator(left, right, token, true));
                }
            }
        }
    }
}

}  // namespace
}  // namespace Mivra
