#include <gtest/gtest.h>

#include <string>

#include "ArrayFixture.hpp"
#include "script/types/AnyType.hpp"

namespace Mivra {
namespace {

class ArrayTextTest : public ArrayTest {};

TEST_F(ArrayTextTest, ElementsAreWrittenAsTheirTypeWritesThemBetweenBrackets) {
    EXPECT_EQ(Text(Integers({})), "[]");
    EXPECT_EQ(Text(Integers({5})), "[5]");
    EXPECT_EQ(Text(Integers({1, 2, 3})), "[1, 2, 3]");

    Handle booleans = New(ArrayOf(core().BooleanType));
    Method(booleans, "Add", true);
    Method(booleans, "Add", false);
    EXPECT_EQ(Text(booleans), "[true, false]");

    Handle reals = New(ArrayOf(core().RealType));
    Method(reals, "Add", 1.5f);
    Method(reals, "Add", -0.0f);
    EXPECT_EQ(Text(reals), "[1.5, -0]");

    Handle nested = New(ArrayOf(ArrayOf(core().IntegerType)));
    Method(nested, "Add", Integers({1, 2}));
    Method(nested, "Add", Integers({3}));
    EXPECT_EQ(Text(nested), "[[1, 2], [3]]");

    Handle things = New(ArrayOf(library->thing));
    Method(things, "Add", NewThing(1));
    Method(things, "Add", Handle());
    EXPECT_EQ(Text(things), "[Thing 1, (null) Thing]");

    // A value too large for an Any's own storage is written from its block.
    Matrix matrix{};
    matrix.M[0] = 1;
    matrix.M[15] = 16;
    Handle matrices = New(ArrayOf(library->matrix));
    Method(matrices, "Add", matrix);
    Method(matrices, "Add", Matrix{});
    EXPECT_EQ(Text(matrices), "[Matrix(1 .. 16), Matrix(0 .. 0)]");
}

// An array that holds itself, directly or through another array, is written once; where it
// comes round again it is written as "[...]". An array that only appears twice is written twice.
TEST_F(ArrayTextTest, AnArrayThatHoldsItselfIsWrittenOnce) {
    Type* any = Core::GetAnyType();
    BoundType* anys = ArrayOf(any);
    Handle outer = New(anys);
    Handle inner = New(anys);
    Method(outer, "Add", AnyOf(int32_t{1}, core().IntegerType));
    Method(outer, "Add", AnyOf(outer, anys));
    EXPECT_EQ(Text(outer), "[1, [...]]");

    Method(inner, "Add", AnyOf(outer, anys));
    Method(outer, "Add", AnyOf(inner, anys));
    EXPECT_EQ(Text(outer), "[1, [...], [[...]]]");
    EXPECT_EQ(Text(inner), "[[1, [...], [...]]]");

    Handle twice = New(anys);
    Method(twice, "Add", AnyOf(inner, anys));
    Method(twice, "Add", AnyOf(inner, anys));
    EXPECT_EQ(Text(twice), "[[[1, [...], [...]]], [[1, [...], [...]]]]");

    // The cycles hold the arrays; clearing breaks them so that the arrays go with the test.
    Method(outer, "Clear");
    Method(inner, "Clear");
}

}  // namespace
}  // namespace Mivra
