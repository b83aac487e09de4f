/*
 * Exercises how the count and buffer capacity of a script array change under construction,
 * appending, resizing, reserving, clearing and copying. Each test builds an array handle, calls
 * script members by name through the fixture, and then compares the element text, the capacity or
 * the reported error. Arrays of Things show the ownership side: the reference count of one shared
 * object tells how many elements still hold it. Refused requests are followed by a look at the
 * array, since a refusal has to leave it intact.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ArrayFixture.hpp"
#include "script/library/values/VectorTypes.hpp"

namespace Mivra {
namespace {

constexpr const char* NegativeSize = "Cannot resize the array to a negative size";
constexpr const char* NotEnoughMemory = "Not enough memory for the array";
constexpr const char* Modified = "The collection was modified and therefore the range cannot be used";

class ArrayGrowthTest : public ArrayTest {};

TEST_F(ArrayGrowthTest, AppendingGrowsTheBufferByHalfAgain) {
    Handle array = Integers({});
    EXPECT_EQ(Count(array), 0);
    EXPECT_EQ(Capacity(array), 0);
    std::vector<int32_t> capacities;
    // After a first step to 2, a full buffer grows by half its capacity, rounded down: 2 + 1 = 3,
    // 3 + 1 = 4, 4 + 2 = 6, 6 + 3 = 9 and 9 + 4 = 13. Add and Push take turns because both must
    // follow this one sequence.
    for (int32_t i = 0; i < 12; ++i) {
        Method(array, i % 2 == 0 ? "Add" : "Push", i);
        capacities.push_back(Capacity(array));
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{2, 2, 3, 4, 6, 6, 9, 9, 9, 13, 13, 13}));
    EXPECT_EQ(Text(array), "[0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]");
}

TEST_F(ArrayGrowthTest, SizedConstructorsMakeExactlyAsManyElements) {
    BoundType* integers = ArrayOf(core().IntegerType);
    struct Case {
        const char* what;
        Handle array;
        const char* text;
        int32_t capacity;
    };
    const Case cases[] = {
        {"no elements", Construct(integers, 0), "[]", 0},
        {"new Integers", Construct(integers, 3), "[0, 0, 0]", 3},
        {"new Real3s", Construct(ArrayOf(core().Real3Type), 2), "[(0, 0, 0), (0, 0, 0)]", 2},
        {"new Booleans", Construct(ArrayOf(core().BooleanType), 1), "[false]", 1},
        {"null handles", Construct(ArrayOf(library->thing), 2), "[(null) Thing, (null) Thing]", 2},
        {"copies of a value", Construct(integers, 2, 7), "[7, 7]", 2},
        {"copies of a struct", Construct(ArrayOf(library->point), 2, Point{1, 2}), "[Point(1, 2), Point(1, 2)]", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.array), c.text) << c.what;
        EXPECT_EQ(Capacity(c.array), c.capacity) << c.what;
    }

    Handle thing = NewThing(1);
    Handle shared = Construct(ArrayOf(library->thing), 2, thing);
    EXPECT_EQ(Text(shared), "[Thing 1, Thing 1]");
    // One reference is the test's own handle and two belong to the elements, so filling takes a
    // reference per element.
    EXPECT_EQ(ReferenceCount(thing), 3);

    Handle refused = Construct(integers, -1);
    EXPECT_EQ(Error(), NegativeSize);
    EXPECT_EQ(Text(refused), "[]") << "the array exists, empty";
    Method(refused, "Add", 1);
    EXPECT_EQ(Text(refused), "[1]") << "and usable";
}

TEST_F(ArrayGrowthTest, ResizeGrowsExactlyWithNewElementsAndShrinksWithoutGivingBack) {
    Handle array = Integers({1, 2});
    Method(array, "Resize", 5);
    EXPECT_EQ(Text(array), "[1, 2, 0, 0, 0]");
    EXPECT_EQ(Capacity(array), 5);
    // Shrinking to 1 and regrowing to 3 stays inside the buffer of 5, where the old 2 once lay at
    // index 1; the zeros show that regrown places are initialised again.
    Method(array, "Resize", 1);
    Method(array, "Resize", 3);
    EXPECT_EQ(Text(array), "[1, 0, 0]") << "regrown elements are new, not the earlier values";
    EXPECT_EQ(Capacity(array), 5);
    Method(array, "Resize", 3);
    Method(array, "Resize", 4, 9);
    EXPECT_EQ(Text(array), "[1, 0, 0, 9]");
    Method(array, "Resize", -1);
    EXPECT_EQ(Error(), NegativeSize);
    Method(array, "Resize", -1, 9);
    EXPECT_EQ(Error(), NegativeSize);
    EXPECT_EQ(Text(array), "[1, 0, 0, 9]");

    Handle thing = NewThing(1);
    Handle things = Construct(ArrayOf(library->thing), 3, thing);
    // Four references exist before this call, the local one and three elements; cutting off two
    // elements leaves 2.
    Method(things, "Resize", 1);
    EXPECT_EQ(ReferenceCount(thing), 2) << "the elements cut off were released";
}

TEST_F(ArrayGrowthTest, ReserveOnlyEverGrowsTheBufferToExactlyTheCapacity) {
    Handle array = Integers({});
    for (int32_t ignored : {0, -3}) {
        Method(array, "Reserve", ignored);
        EXPECT_EQ(Capacity(array), 0);
    }
    Method(array, "Reserve", 10);
    EXPECT_EQ(Capacity(array), 10);
    EXPECT_EQ(Count(array), 0);
    for (int32_t i = 0; i < 10; ++i) Method(array, "Add", i);
    EXPECT_EQ(Capacity(array), 10) << "ten additions fit without growing";
    Method(array, "Reserve", 4);
    EXPECT_EQ(Capacity(array), 10);
    EXPECT_EQ(Count(array), 10);
}

// Byte sizes are computed in 64 bits; a buffer beyond the limit, or one the allocator refuses,
// raises and leaves the array as it was.
TEST_F(ArrayGrowthTest, ABufferTooLargeToHaveIsRefusedWithTheArrayUnchanged) {
    BoundType* real4s = ArrayOf(core().Real4Type);
    Handle reals = New(real4s);
    Method(reals, "Add", Real4{1, 2, 3, 4});
    Method(reals, "Resize", INT_MAX);
    EXPECT_EQ(Error(), NotEnoughMemory);
    Method(reals, "Resize", INT_MAX, Real4{});
    EXPECT_EQ(Error(), NotEnoughMemory);
    Method(reals, "Reserve", INT_MAX);
    EXPECT_EQ(Error(), NotEnoughMemory);
    EXPECT_EQ(Text(reals), "[(1, 2, 3, 4)]");
    EXPECT_EQ(Capacity(reals), 2);

    // At 16 bytes an element, 1 << 28 elements take exactly 2^32 bytes, a size that 32-bit
    // arithmetic would turn into 0.
    Handle huge = Construct(real4s, 1 << 28);
    EXPECT_EQ(Error(), NotEnoughMemory);
    EXPECT_EQ(Count(huge), 0);
}

TEST_F(ArrayGrowthTest, ClearEndsEveryElementAndKeepsTheBuffer) {
    Handle thing = NewThing(1);
    Handle things = Construct(ArrayOf(library->thing), 3, thing);
    // A capacity above the count lets the test tell a kept buffer (5) from one cut to the old
    // count (3). It is reserved before the range is made, so Clear is the only change the range
    // can notice.
    Method(things, "Reserve", 5);
    Handle range = Get<Handle>(things, "All");
    Method(things, "Clear");
    EXPECT_EQ(ReferenceCount(thing), 1);
    EXPECT_EQ(Count(things), 0);
    EXPECT_EQ(Capacity(things), 5);
    Get<Handle>(range, "Current");
    EXPECT_EQ(Error(), Modified) << "a range made before is unusable";

    // Clearing an empty array counts as a change too.
    Handle empty = Integers({});
    Handle emptyRange = Get<Handle>(empty, "All");
    Method(empty, "Clear");
    // This range is at its end from the start, yet the error is Modified, so the counter is
    // checked before the end.
    Get<int32_t>(emptyRange, "Current");
    EXPECT_EQ(Error(), Modified);
}

TEST_F(ArrayGrowthTest, CopyHasExactlyTheSourceCountAndSharesOnlyObjects) {
    Handle empty = Method<Handle>(Integers({}), "Copy");
    EXPECT_EQ(Count(empty), 0);
    EXPECT_EQ(Capacity(empty), 0);

    Handle source = Integers({1, 2, 3, 4, 5});
    // Five elements leave a capacity of 6 while the count drops to 3, so a copy that took over the
    // capacity would show 6 and not 3.
    Method(source, "Resize", 3);
    ASSERT_EQ(Capacity(source), 6);
    Handle copy = Method<Handle>(source, "Copy");
    EXPECT_NE(copy, source);
    EXPECT_EQ(Text(copy), "[1, 2, 3]");
    EXPECT_EQ(Capacity(copy), 3);
    Method(copy, "Set", 0, 9);
    EXPECT_EQ(Text(source), "[1, 2, 3]");

    Handle thing = NewThing(1);
    Handle things = Construct(ArrayOf(library->thing), 2, thing);
    Handle thingCopy = Method<Handle>(things, "Copy");
    EXPECT_EQ(Method<Handle>(thingCopy, "Get", 1), thing);
    // The test's handle, two source elements and two copied elements make 5; the handle that Get
    // returned is already gone.
    EXPECT_EQ(ReferenceCount(thing), 5);

    // Values in an Any element, inline or in a block, are copies of their own.
    Matrix matrix{};
    matrix.M[15] = 3;
    Handle matrices = Construct(ArrayOf(library->matrix), 1, matrix);
    Handle matrixCopy = Method<Handle>(matrices, "Copy");
    Method(matrices, "Set", 0, Matrix{});
    EXPECT_EQ(Text(matrixCopy), "[Matrix(0 .. 3)]");
}

}  // namespace
}  // namespace Mivra
