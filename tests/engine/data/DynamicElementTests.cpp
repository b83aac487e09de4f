/*
 * Exercises DynamicElement in memory, with no file or loader: typed reads, child lookup and array
 * merging. A getter reports by its result whether it could answer and hands the value out through
 * its argument. A parent keeps the position of its own child walk, so looking children up changes
 * its state.
 */
#include <gtest/gtest.h>

#include "engine/data/DynamicElement.hpp"

namespace {

TEST(DynamicElementTests, GettersReadOnlyTheirOwnKindAndLeaveTheOutValueOtherwise) {
    DynamicElement integer;
    integer.SetInt(2);
    float real = 7.5f;
    EXPECT_FALSE(integer.GetFloat(real));
    EXPECT_EQ(real, 7.5f);
    int32_t read = 0;
    EXPECT_TRUE(integer.GetInt(read));
    EXPECT_EQ(read, 2);

    // Setting another kind replaces the old value, so the int just read can no longer be had.
    integer.SetString("text");
    EXPECT_FALSE(integer.GetInt(read));
    std::string text;
    EXPECT_TRUE(integer.GetString(text));
    EXPECT_EQ(text, "text");
}

TEST(DynamicElementTests, ChildrenAreFoundByExactNameOrWalkedOnceWithoutOne) {
    DynamicElement parent;
    DynamicElement first;
    DynamicElement second;
    DynamicElement* found = nullptr;
    EXPECT_FALSE(parent.AddChild(&first, "a")) << "only an object takes children";
    parent.SetObject();
    // Children without a name do not replace one another, so both stay.
    ASSERT_TRUE(parent.AddChild(&first, nullptr));
    ASSERT_TRUE(parent.AddChild(&second, nullptr));
    ASSERT_TRUE(parent.AddChild(&first, "Name"));
    ASSERT_TRUE(parent.AddChild(&second, "Name")) << "a repeated name replaces the entry";

    EXPECT_FALSE(parent.GetChild("name", found));
    EXPECT_EQ(found, nullptr);
    ASSERT_TRUE(parent.GetChild("Name", found));
    EXPECT_EQ(found, &second);

    std::vector<DynamicElement*> walked;
    // The walk starts at the first unnamed child although found still points to second, because
    // the parent holds the position.
    while (parent.GetChild(nullptr, found)) {
        walked.push_back(found);
    }
    EXPECT_EQ(walked, (std::vector<DynamicElement*>{&first, &second}));
    EXPECT_FALSE(parent.GetChild(nullptr, found)) << "the walk is not restarted";
}

TEST(DynamicElementTests, MergeFillsOnlyEmptyCellsAsFarAsBothArraysReach) {
    DynamicElement layer;
    // Traced by cell: 0 takes 5, 1 keeps its own 1, 2 stays 0 since the layer has 0 there too, 3
    // takes 8. The 9 and 10 find no cell, as the target does not grow.
    layer.SetIntArray({5, 6, 0, 8, 9, 10});
    DynamicElement::IntArray target{0, 1, 0, 0};
    DynamicElement::IntArray* cells = &target;
    ASSERT_TRUE(layer.GetIntArray(cells, true));
    EXPECT_EQ(target, (DynamicElement::IntArray{5, 1, 0, 8}));

    DynamicElement shortLayer;
    // Cell 0 already holds 5, so the 3 is dropped.
    shortLayer.SetIntArray({3});
    ASSERT_TRUE(shortLayer.GetIntArray(cells, true));
    EXPECT_EQ(target, (DynamicElement::IntArray{5, 1, 0, 8}));

    DynamicElement::IntArray* own = nullptr;
    ASSERT_TRUE(layer.GetIntArray(own, false));
    EXPECT_EQ(*own, (DynamicElement::IntArray{5, 6, 0, 8, 9, 10}));
    DynamicElement notArray;
    notArray.SetInt(1);
    EXPECT_FALSE(notArray.GetIntArray(own, false));
}

}  // namespace
