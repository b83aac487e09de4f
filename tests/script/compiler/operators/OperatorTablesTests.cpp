/*
 * Checks the registered operator, cast and precedence rows of OperatorTables for completeness in
 * both directions: expected rows must be found, and other combinations must not answer with a row
 * of their own. Expected opcodes are computed as the first number of a type's block plus the place
 * of an operation word in its family's list. The tests look up the product of ValueTypes and a
 * token list, search the expected rows for each combination, and count the hits so that an
 * expected row that was not reached shows up. The last tests cover the order of the cast lists and
 * the precedence levels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "script/compiler/operators/OperatorTables.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"

namespace Mivra {
namespace {

// The registered rows, checked against an independent description: the operation words of each
// opcode family in the instruction set's order, the first number of each type's blocks, and which
// token computes which operation with which result.

constexpr std::string_view ArithmeticWords[] = {
    "Copy", "TestInequality", "TestEquality", "Negate", "Increment", "Decrement", "Add", "Subtract",
    "Multiply", "Divide", "Modulo", "Pow", "AssignmentAdd", "AssignmentSubtract", "AssignmentMultiply",
    "AssignmentDivide", "AssignmentModulo", "AssignmentPow", "TestLessThan", "TestLessThanOrEqualTo",
    "TestGreaterThan", "TestGreaterThanOrEqualTo",
};
// The place of a word is its distance from the start of the block, so the order here is part of
// the expectation: ScalarPow is at place 3, which gives 78 + 3 = 81 for Integer2.
constexpr std::string_view ScalarWords[] = {
    "ScalarMultiply", "ScalarDivide", "ScalarModulo", "ScalarPow", "AssignmentScalarMultiply",
    "AssignmentScalarDivide", "AssignmentScalarModulo", "AssignmentScalarPow",
};
// BitwiseNot comes first, so a bitwise block's first number is itself the opcode of the unary
// operator. AssignmentBitwiseAnd at place 10 gives 23 + 10 = 33 for Integer.
constexpr std::string_view BitwiseWords[] = {
    "BitwiseNot", "BitshiftLeft", "BitshiftRight", "BitwiseOr", "BitwiseXor", "BitwiseAnd",
    "AssignmentBitshiftLeft", "AssignmentBitshiftRight", "AssignmentBitwiseOr", "AssignmentBitwiseXor",
    "AssignmentBitwiseAnd",
};

// Finds the offset of an operation in its block by a linear search; the array reference lets the
// compiler deduce the length of the list.
template <size_t N>
int32_t PlaceOf(const std::string_view (&words)[N], std::string_view word) {
    auto found = std::find(std::begin(words), std::end(words), word);
    // A misspelt word is reported here and the function goes on, returning the length of the list,
    // which points past the block. A fatal ASSERT is not possible in a function that returns a
    // value.
    EXPECT_NE(found, std::end(words)) << word;
    return static_cast<int32_t>(found - std::begin(words));
}

// Boolean is one truth value for the whole operand, and Comparison is one per component: for
// Integer3, equality yields Boolean and less-than yields Boolean3. Operand stands for the numeric
// type itself.
enum class Result { Void, Boolean, Operand, Comparison };

// Ties a token to an operation word and not to a number, so the same row serves each numeric type.
struct TokenRow {
    TokenId Token;
    std::string_view Word;
    Result Yields;
    int32_t Io;
};

// The order of these rows is free, because PlaceOf goes by the word: Equality stands before
// Inequality here, yet for Integer its opcode is 36 and that of Inequality is 35. The 19 rows and
// the three in ArithmeticUnaryRows together use up the 22 arithmetic words.
const TokenRow ArithmeticRows[] = {
    {TokenId::Assignment, "Copy", Result::Void, 2},
    {TokenId::Equality, "TestEquality", Result::Boolean, 1},
    {TokenId::Inequality, "TestInequality", Result::Boolean, 1},
    {TokenId::Add, "Add", Result::Operand, 1},
    {TokenId::Subtract, "Subtract", Result::Operand, 1},
    {TokenId::Multiply, "Multiply", Result::Operand, 1},
    {TokenId::Divide, "Divide", Result::Operand, 1},
    {TokenId::Modulo, "Modulo", Result::Operand, 1},
    {TokenId::Exponent, "Pow", Result::Operand, 1},
    {TokenId::AssignmentAdd, "AssignmentAdd", Result::Void, 3},
    {TokenId::AssignmentSubtract, "AssignmentSubtract", Result::Void, 3},
    {TokenId::AssignmentMultiply, "AssignmentMultiply", Result::Void, 3},
    {TokenId::AssignmentDivide, "AssignmentDivide", Result::Void, 3},
    {TokenId::AssignmentModulo, "AssignmentModulo", Result::Void, 3},
    {TokenId::AssignmentExponent, "AssignmentPow", Result::Void, 3},
    {TokenId::LessThan, "TestLessThan", Result::Comparison, 1},
    {TokenId::LessThanOrEqualTo, "TestLessThanOrEqualTo", Result::Comparison, 1},
    {TokenId::GreaterThan, "TestGreaterThan", Result::Comparison, 1},
    {TokenId::GreaterThanOrEqualTo, "TestGreaterThanOrEqualTo", Result::Comparison, 1},
};
// BitwiseNot is left out because it takes one operand; the unary test adds it straight from the
// start of the block.
const TokenRow BitwiseRows[] = {
    {TokenId::BitshiftLeft, "BitshiftLeft", Result::Operand, 1},
    {TokenId::BitshiftRight, "BitshiftRight", Result::Operand, 1},
    {TokenId::BitwiseOr, "BitwiseOr", Result::Operand, 1},
    {TokenId::BitwiseXor, "BitwiseXor", Result::Operand, 1},
    {TokenId::BitwiseAnd, "BitwiseAnd", Result::Operand, 1},
    {TokenId::AssignmentLeftShift, "AssignmentBitshiftLeft", Result::Void, 3},
    {TokenId::AssignmentRightShift, "AssignmentBitshiftRight", Result::Void, 3},
    {TokenId::AssignmentBitwiseOr, "AssignmentBitwiseOr", Result::Void, 3},
    {TokenId::AssignmentBitwiseXor, "AssignmentBitwiseXor", Result::Void, 3},
    {TokenId::AssignmentBitwiseAnd, "AssignmentBitwiseAnd", Result::Void, 3},
};
// The same tokens as in ArithmeticRows, but with a scalar as the right operand, so the pair of
// operand types decides which of the two rows applies.
const TokenRow ScalarRows[] = {
    {TokenId::Multiply, "ScalarMultiply", Result::Operand, 1},
    {TokenId::Divide, "ScalarDivide", Result::Operand, 1},
    {TokenId::Modulo, "ScalarModulo", Result::Operand, 1},
    {TokenId::Exponent, "ScalarPow", Result::Operand, 1},
    {TokenId::AssignmentMultiply, "AssignmentScalarMultiply", Result::Void, 3},
    {TokenId::AssignmentDivide, "AssignmentScalarDivide", Result::Void, 3},
    {TokenId::AssignmentModulo, "AssignmentScalarModulo", Result::Void, 3},
    {TokenId::AssignmentExponent, "AssignmentScalarPow", Result::Void, 3},
};
const TokenRow ArithmeticUnaryRows[] = {
    {TokenId::Negative, "Negate", Result::Operand, 1},
    {TokenId::Increment, "Increment", Result::Void, 3},
    {TokenId::Decrement, "Decrement", Result::Void, 3},
};

// Marks a block that a type does not have. Code must test for it before adding a place, or -1
// would yield a plausible but wrong opcode.
constexpr int32_t None = -1;

// A numeric type and the first opcode of each of its blocks.
struct NumericType {
    BoundType* Type;
    int32_t Arithmetic;
    int32_t Scalar;
    int32_t Bitwise;
    // Null exactly where Scalar is None, so it may be used only after that test.
    BoundType* ScalarType;
    // What the ordering operators yield: as many Booleans as the type has components.
    BoundType* Comparison;
};

std::vector<NumericType> NumericTypes() {
    Core& core = Core::GetInstance();
    // The blocks adjoin one another, which helps when checking a number: Integer's 22 arithmetic
    // opcodes run from 34 to 55, Integer2's start at 56, its eight scalar ones at 56 + 22 = 78,
    // and Integer3's arithmetic ones at 78 + 8 = 86.
    return {
        {core.IntegerType, 34, None, 23, nullptr, core.BooleanType},
        {core.Integer2Type, 56, 78, 146, core.IntegerType, core.Boolean2Type},
        {core.Integer3Type, 86, 108, 157, core.IntegerType, core.Boolean3Type},
        {core.Integer4Type, 116, 138, 168, core.IntegerType, core.Boolean4Type},
        {core.RealType, 179, None, None, nullptr, core.BooleanType},
        {core.Real2Type, 201, 223, None, core.RealType, core.Boolean2Type},
        {core.Real3Type, 231, 253, None, core.RealType, core.Boolean3Type},
        {core.Real4Type, 261, 283, None, core.RealType, core.Boolean4Type},
        {core.DoubleRealType, 291, None, None, nullptr, core.BooleanType},
        {core.DoubleIntegerType, 324, None, 313, nullptr, core.BooleanType},
    };
}

// Every type that could have rows of its own.
std::vector<Type*> ValueTypes() {
    Core& core = Core::GetInstance();
    std::vector<Type*> types;
    for (const auto* family : {&core.IntegerFamilyList, &core.RealFamilyList, &core.BooleanFamilyList})
        for (BoundType* type : *family) types.push_back(type);
    // Quaternion is in none of the expected lists; it is here to show that the tables hold no row
    // of its own for it.
    for (Type* type : {core.DoubleIntegerType, core.DoubleRealType, core.QuaternionType})
        types.push_back(type);
    types.push_back(TypeId<Vorn::String>());
    types.push_back(TypeId<StringRange>());
    return types;
}

// Left, Right and Token form the key that the test searches by; the remaining fields are the
// answer expected for it.
struct ExpectedRow {
    Type* Left;
    Type* Right;
    TokenId Token;
    Type* Result;
    int32_t Opcode;
    int32_t Io;
    bool Swapped;
};

// Resolves the symbolic result against one numeric type, so Operand becomes Real2 for Real2's rows
// and Real for Real's.
Type* ResultOf(Result result, const NumericType& numeric) {
    Core& core = Core::GetInstance();
    switch (result) {
        case Result::Void: return core.VoidType;
        case Result::Boolean: return core.BooleanType;
        case Result::Operand: return numeric.Type;
        case Result::Comparison: return numeric.Comparison;
    }
    // The switch handles each value of the enum, so this is there for control paths that the
    // language cannot rule out.
    return nullptr;
}

// Builds 299 rows: ten numeric types with 19 arithmetic rows give 190, five integer types with ten
// bitwise rows give 50, six vector types with eight scalar rows and one swapped product give 54,
// and Boolean adds five.
std::vector<ExpectedRow> ExpectedBinaryRows() {
    std::vector<ExpectedRow> rows;
    for (const NumericType& numeric : NumericTypes()) {
        BoundType* type = numeric.Type;
        // For Integer and Add this computes 34 + 6 = 40, as "Add" is at place 6 of the arithmetic
        // words.
        for (const TokenRow& row : ArithmeticRows)
            rows.push_back({type, type, row.Token, ResultOf(row.Yields, numeric),
                            numeric.Arithmetic + PlaceOf(ArithmeticWords, row.Word), row.Io, false});
        if (numeric.Bitwise != None)
            for (const TokenRow& row : BitwiseRows)
                rows.push_back({type, type, row.Token, ResultOf(row.Yields, numeric),
                                numeric.Bitwise + PlaceOf(BitwiseWords, row.Word), row.Io, false});
        // The scalar operations exist for the vector types alone, and the scalar is the matching
        // single type, such as Real for Real3.
        if (numeric.Scalar != None) {
            for (const TokenRow& row : ScalarRows)
                rows.push_back({type, numeric.ScalarType, row.Token, ResultOf(row.Yields, numeric),
                                numeric.Scalar + PlaceOf(ScalarWords, row.Word), row.Io, false});
            // Only a product takes the scalar on either side.
            rows.push_back({numeric.ScalarType, type, TokenId::Multiply, type, numeric.Scalar, 1, true});
        }
    }
    Core& core = Core::GetInstance();
    BoundType* boolean = core.BooleanType;
    // Boolean has no numeric block to compute from, so its opcodes are written out. Inequality
    // comes before equality here as well, at 346 and 347.
    rows.push_back({boolean, boolean, TokenId::Equality, boolean, 347, 1, false});
    rows.push_back({boolean, boolean, TokenId::Inequality, boolean, 346, 1, false});
    rows.push_back({boolean, boolean, TokenId::Assignment, core.VoidType, 356, 2, false});
    // The logical operators are registered without an instruction of their own, hence the opcode
    // 0.
    rows.push_back({boolean, boolean, TokenId::LogicalAnd, boolean, 0, 1, false});
    rows.push_back({boolean, boolean, TokenId::LogicalOr, boolean, 0, 1, false});
    return rows;
}

std::string NameOf(Type* type) {
    Vorn::String name = type->GetTypeName();
    return std::string(name.Data(), name.Size());
}

// Spells the operation as it would look in a script, so a failure deep in three loops can be read
// without a debugger.
std::string Describe(Type* left, Type* right, TokenId token) {
    return NameOf(left) + " " + TokenSpellingTexts[TokenRowOf(token)] + " " + NameOf(right);
}

// Must contain each token used by the expected binary rows. A token missing here would leave its
// rows unvisited, and the final count would fall short.
const TokenId BinaryTokens[] = {
    TokenId::Assignment, TokenId::AssignmentAdd, TokenId::AssignmentSubtract, TokenId::AssignmentMultiply,
    TokenId::AssignmentDivide, TokenId::AssignmentModulo, TokenId::AssignmentExponent,
    TokenId::AssignmentLeftShift, TokenId::AssignmentRightShift, TokenId::AssignmentBitwiseXor,
    TokenId::AssignmentBitwiseOr, TokenId::AssignmentBitwiseAnd, TokenId::Equality, TokenId::Inequality,
    TokenId::LessThan, TokenId::LessThanOrEqualTo, TokenId::GreaterThan, TokenId::GreaterThanOrEqualTo,
    TokenId::Add, TokenId::Subtract, TokenId::Multiply, TokenId::Divide, TokenId::Modulo, TokenId::Exponent,
    TokenId::BitshiftLeft, TokenId::BitshiftRight, TokenId::BitwiseXor, TokenId::BitwiseOr, TokenId::BitwiseAnd,
    TokenId::LogicalOr, TokenId::LogicalAnd,
};

// Over every pair of value types and every binary token, exactly the expected rows answer with
// operand types of their own (the family rows answer with none).
TEST(OperatorTablesTest, EveryRegisteredBinaryRowAndNoOther) {
    const OperatorTables& tables = OperatorTables::GetInstance();
    std::vector<ExpectedRow> expected = ExpectedBinaryRows();
    // Guards the description itself: a row lost from one of the tables above would otherwise turn
    // into a confusing mismatch further down.
    EXPECT_EQ(expected.size(), 299u);

    size_t found = 0;
    for (Type* left : ValueTypes()) {
        for (Type* right : ValueTypes()) {
            for (TokenId token : BinaryTokens) {
                SCOPED_TRACE(Describe(left, right, token));
                // Conversions are off, so Integer + Real must not pass here by way of the Real
                // row.
                OperatorInfo row = tables.GetBinaryOperator(left, right, token, false);
                auto match = std::find_if(expected.begin(), expected.end(), [&](const ExpectedRow& e) {
                    return e.Left == left && e.Right == right && e.Token == token;
                });
                // A valid answer is still allowed if it names no operand types, as when two
                // Strings are compared through the rule for handles.
                if (match == expected.end()) {
                    EXPECT_FALSE(row.IsValid && row.LeftType != nullptr);
                    continue;
                }
                ++found;
                EXPECT_TRUE(row.IsValid);
                // The validity failure is already recorded; comparing the fields of an invalid row
                // would only bury it.
                if (!row.IsValid) continue;
                EXPECT_EQ(row.LeftType, left);
                EXPECT_EQ(row.RightType, right);
                EXPECT_EQ(row.ResultType, match->Result);
                EXPECT_EQ(row.Token, token);
                EXPECT_EQ(row.Opcode, match->Opcode);
                EXPECT_EQ(row.Io, match->Io);
                EXPECT_EQ(row.OperandsSwapped, match->Swapped);
                EXPECT_EQ(row.LeftCastType, nullptr);
                EXPECT_EQ(row.RightCastType, nullptr);
            }
        }
    }
    // Each combination is visited once and the search stops at its first match, so two expected
    // rows with the same key would also leave this count short.
    EXPECT_EQ(found, expected.size());
}

TEST(OperatorTablesTest, EveryRegisteredUnaryRowAndNoOther) {
    Core& core = Core::GetInstance();
    struct Expected {
        Type* Operand;
        TokenId Token;
        Type* Result;
        int32_t Opcode;
        int32_t Io;
    };
    // The total of 46 comes from ten numeric types with three arithmetic rows and one for the plus
    // sign, 40 together, then five for BitwiseNot and one for LogicalNot.
    std::vector<Expected> expected;
    for (const NumericType& numeric : NumericTypes()) {
        for (const TokenRow& row : ArithmeticUnaryRows)
            expected.push_back({numeric.Type, row.Token, ResultOf(row.Yields, numeric),
                                numeric.Arithmetic + PlaceOf(ArithmeticWords, row.Word), row.Io});
        // The plus sign returns its operand unchanged, so its row is valid but has opcode 0.
        expected.push_back({numeric.Type, TokenId::Positive, numeric.Type, 0, 1});
        if (numeric.Bitwise != None)
            expected.push_back({numeric.Type, TokenId::BitwiseNot, numeric.Type, numeric.Bitwise, 1});
    }
    expected.push_back({core.BooleanType, TokenId::LogicalNot, core.BooleanType, 361, 1});
    EXPECT_EQ(expected.size(), 46u);

    const OperatorTables& tables = OperatorTables::GetInstance();
    size_t found = 0;
    for (Type* operand : ValueTypes()) {
        for (TokenId token : {TokenId::Negative, TokenId::Positive, TokenId::Increment, TokenId::Decrement,
                              TokenId::BitwiseNot, TokenId::LogicalNot}) {
            SCOPED_TRACE(TokenSpellingTexts[TokenRowOf(token)] + NameOf(operand));
            UnaryOperatorInfo row = tables.GetUnaryOperator(operand, token);
            auto match = std::find_if(expected.begin(), expected.end(),
                                      [&](const Expected& e) { return e.Operand == operand && e.Token == token; });
            if (match == expected.end()) {
                // Stricter than in the binary test: no answer by a family rule is accepted for
                // these operand types.
                EXPECT_FALSE(row.IsValid);
                continue;
            }
            ++found;
            EXPECT_TRUE(row.IsValid);
            if (!row.IsValid) continue;
            EXPECT_EQ(row.OperandType, operand);
            EXPECT_EQ(row.ResultType, match->Result);
            EXPECT_EQ(row.Token, token);
            EXPECT_EQ(row.Opcode, match->Opcode);
            EXPECT_EQ(row.Io, match->Io);
        }
    }
    EXPECT_EQ(found, expected.size());
}

// The conversions between distinct value types: exactly the registered ones, with the opcodes
// numbered from 362 in blocks of six per width, and String to StringRange.
TEST(OperatorTablesTest, EveryPrimitiveCastAndNoOther) {
    Core& core = Core::GetInstance();
    struct Expected {
        Type* From;
        Type* To;
        int32_t Opcode;
        bool Implicit;
    };
    std::vector<Expected> expected;
    // The index runs over the widths, so 0 stands for Integer, Real and Boolean, and 3 for
    // Integer4, Real4 and Boolean4. Casts are expected only between types of equal width.
    for (uint32_t width = 0; width < 4; ++width) {
        Type* integer = *core.IntegerFamilyList[width];
        Type* real = *core.RealFamilyList[width];
        Type* boolean = *core.BooleanFamilyList[width];
        // For width 2 this is 362 + 12 = 374, the number of ConvertInteger3ToReal3; that block
        // ends at 379 with Boolean3 to Real3.
        int32_t first = 362 + 6 * static_cast<int32_t>(width);
        // The one implicit cast of the six. It is what lets a binary operator convert an Integer
        // operand to Real, while the opposite direction must be written out.
        expected.push_back({integer, real, first, true});
        expected.push_back({integer, boolean, first + 1, false});
        expected.push_back({real, integer, first + 2, false});
        expected.push_back({real, boolean, first + 3, false});
        expected.push_back({boolean, integer, first + 4, false});
        expected.push_back({boolean, real, first + 5, false});
    }
    // Stands apart from the blocks of six, which end at 385. The opcodes from 386 to 400 that turn
    // wider Booleans into one are not registered as casts, so Boolean2 to Boolean must be rejected
    // below.
    expected.push_back({TypeId<Vorn::String>(), TypeId<StringRange>(), 401, true});

    const OperatorTables& tables = OperatorTables::GetInstance();
    size_t found = 0;
    for (Type* from : ValueTypes()) {
        for (Type* to : ValueTypes()) {
            // A type casts to itself by the identity rule, not by a registered row, so those pairs
            // do not belong to this comparison.
            if (from == to) continue;
            SCOPED_TRACE(NameOf(from) + " to " + NameOf(to));
            CastOperatorInfo cast = tables.GetCastOperator(from, to);
            auto match = std::find_if(expected.begin(), expected.end(),
                                      [&](const Expected& e) { return e.From == from && e.To == to; });
            if (match == expected.end()) {
                EXPECT_FALSE(cast.IsValid);
                continue;
            }
            ++found;
            EXPECT_TRUE(cast.IsValid);
            if (!cast.IsValid) continue;
            EXPECT_EQ(cast.FromType, from);
            EXPECT_EQ(cast.ToType, to);
            // Separates these casts from Raw ones: a primitive cast has an opcode of its own and
            // needs code even where it is implicit.
            EXPECT_EQ(cast.Kind, CastKind::Primitive);
            EXPECT_EQ(cast.Opcode, match->Opcode);
            EXPECT_EQ(cast.CanBeImplicit, match->Implicit);
            EXPECT_TRUE(cast.RequiresCode);
        }
    }
    // Four widths with six casts give 24, and String to StringRange is the 25th.
    EXPECT_EQ(found, 25u);
}

TEST(OperatorTablesTest, CastsFromATypeAreListedInRegistrationOrder) {
    Core& core = Core::GetInstance();
    const OperatorTables& tables = OperatorTables::GetInstance();
    // Reduces a cast list to its target types in the order given, so that comparing the vectors
    // checks order and completeness at once.
    auto targets = [&](Type* from) {
        std::vector<Type*> types;
        for (const CastOperatorInfo& cast : tables.GetCastsFrom(from)) types.push_back(cast.ToType);
        return types;
    };
    // The order follows the registration, Integer before Boolean. Real3 itself is not in the list,
    // since the identity comes from a rule and not from a row.
    EXPECT_EQ(targets(core.Real3Type), (std::vector<Type*>{core.Integer3Type, core.Boolean3Type}));
    EXPECT_EQ(targets(core.BooleanType), (std::vector<Type*>{core.IntegerType, core.RealType}));
    EXPECT_EQ(targets(TypeId<Vorn::String>()), (std::vector<Type*>{TypeId<StringRange>()}));
    // The double types have arithmetic rows but no registered casts, so the list is empty, not an
    // error.
    EXPECT_TRUE(targets(core.DoubleIntegerType).empty());
    EXPECT_TRUE(targets(core.QuaternionType).empty());
}

// Token ids written as numbers, so that the levels are pinned to the tokens' numbering too.
TEST(OperatorTablesTest, PrecedenceLevelsAndGrouping) {
    const OperatorTables& tables = OperatorTables::GetInstance();
    struct Case {
        int32_t Token;
        int32_t Level;
        bool LeftToRight;
        bool Binary;
    };
    // The tokens 142 and 141 are at level 2 and not binary here, although they also stand at level
    // 5 as binary operators. GetPrecedence answers with the unary entry, so the binary level of a
    // sign has to be read from the level's own list.
    const Case cases[] = {
        {162, 1, true, false}, {160, 1, true, false}, {117, 1, true, true},  {142, 2, false, false},
        {141, 2, false, false}, {155, 2, false, false}, {146, 3, true, true}, {145, 4, true, true},
        {150, 6, true, true},   {140, 7, true, true},   {136, 8, true, true}, {153, 9, true, true},
        {151, 10, true, true},  {152, 11, true, true},  {157, 12, true, true}, {156, 13, true, true},
        {123, 14, false, true}, {133, 14, false, true},
    };
    // The token is compared as well, which shows that the answer belongs to the token asked for
    // and not to a neighbour in the table.
    for (const Case& c : cases) {
        PrecedenceInfo info = tables.GetPrecedence(static_cast<TokenId>(c.Token));
        SCOPED_TRACE(c.Token);
        EXPECT_TRUE(info.IsValid);
        EXPECT_EQ(static_cast<int32_t>(info.Token), c.Token);
        EXPECT_EQ(info.Level, c.Level);
        EXPECT_EQ(info.IsLeftToRight, c.LeftToRight);
        EXPECT_EQ(info.IsBinary, c.Binary);
    }
    // A token that is no operator must give an invalid answer, not a level that could be mistaken
    // for a real one.
    EXPECT_FALSE(tables.GetPrecedence(TokenId::StatementSeparator).IsValid);

    // Sizes at both sides of the used range are included: levels 0 and 15 are empty, and levels 1
    // to 14 hold 43 entries, with the two signs counted twice.
    std::vector<int32_t> levelSizes;
    for (int32_t level = 0; level <= 15; ++level)
        levelSizes.push_back(static_cast<int32_t>(tables.GetPrecedenceLevel(level).size()));
    EXPECT_EQ(levelSizes, (std::vector<int32_t>{0, 5, 7, 1, 3, 2, 2, 4, 2, 1, 1, 1, 1, 1, 12, 0}));
    // The signs are listed at level 5 too, as operators.
    std::span<const PrecedenceInfo> additive = tables.GetPrecedenceLevel(5);
    EXPECT_EQ(static_cast<int32_t>(additive[0].Token), 142);
    EXPECT_EQ(static_cast<int32_t>(additive[1].Token), 141);
    // The same token is not binary in the answer of GetPrecedence above, so the two entries must
    // stay separate.
    EXPECT_TRUE(additive[0].IsBinary);
    // Levels out of range give an empty list on either side, so a loop over levels may run past
    // the last one.
    EXPECT_TRUE(tables.GetPrecedenceLevel(-1).empty());
    EXPECT_TRUE(tables.GetPrecedenceLevel(1000).empty());
}

}  // namespace
}  // namespace Mivra
