/*
 * Checks how a Transform derives its world translation, rotation and scale from its own local
 * values and its parent's world values. A table of cases links a parent and a child, sets the
 * child's inherit flags, runs UpdateWorld on the child and compares the result. The other tests
 * cover an object without a parent, and the order of calls: a parent must be updated before its
 * child for a move to reach the child.
 */
#include "engine/GameObjectTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

// The defaults let an empty {} in the case table mean that everything is inherited and Pivot is
// on.
struct Inherit {
    bool position = true;
    bool rotation = true;
    bool scale = true;
    bool pivot = true;
};

struct WorldCase {
    const char* name;
    Inherit inherit;
    Vec3 parentTranslation, parentRotation, parentScale;
    Vec3 translation, rotation, scale;
    Vec3 worldTranslation, worldRotation, worldScale;
};

// In the first case the parent's 90 degree turn takes the offset (1, 0) to (0, 1), so the child
// lands at (10, 1); without pivot it lands at (11, 0). In both, world z is the parent's 7, not 7 +
// 5. In the last case Pivot is on but has no effect, because the position is not inherited.
const WorldCase worldCases[] = {
    {"pivot turns the offset by the parent's z rotation and drops the local z", {},
     {10, 0, 7}, {0, 0, 90}, {1, 1, 1}, {1, 0, 5}, {0, 0, 0}, {1, 1, 1},
     {10, 1, 7}, {0, 0, 90}, {1, 1, 1}},
    {"without pivot the offset is not turned", {true, true, true, false},
     {10, 0, 7}, {0, 0, 90}, {1, 1, 1}, {1, 0, 5}, {0, 0, 0}, {1, 1, 1},
     {11, 0, 7}, {0, 0, 90}, {1, 1, 1}},
    {"the parent's scale does not stretch the offset; scale multiplies, rotation adds", {},
     {2, 3, 4}, {10, 20, 0}, {2, 3, 4}, {1, 1, 1}, {1, 2, 3}, {0.5f, 2, 1},
     {3, 4, 4}, {11, 22, 3}, {1, 6, 4}},
    {"nothing inherited", {false, false, false, true},
     {10, 0, 7}, {0, 0, 90}, {2, 2, 2}, {1, 0, 5}, {1, 2, 3}, {3, 3, 3},
     {1, 0, 5}, {1, 2, 3}, {3, 3, 3}},
};

class TransformTest : public PooledObjectsTest {};

void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST_F(TransformTest, WorldValuesFollowTheParentAsTheInheritFlagsSay) {
    for (const WorldCase& test : worldCases) {
        SCOPED_TRACE(test.name);
        IEntity parent(0, test.parentTranslation, test.parentRotation, test.parentScale, "Untagged", "parent", true);
        IEntity child(1, test.translation, test.rotation, test.scale, "Untagged", "child", true);
        child.InheritPosition = test.inherit.position;
        child.InheritRotation = test.inherit.rotation;
        child.InheritScale = test.inherit.scale;
        child.Pivot = test.inherit.pivot;
        parent.AddChild(&child);

        child.GetTransform()->UpdateWorld();

        ExpectNear(child.GetTransform()->WorldTranslation, test.worldTranslation, "translation");
        ExpectNear(child.GetTransform()->WorldRotation, test.worldRotation, "rotation");
        ExpectNear(child.GetTransform()->WorldScale, test.worldScale, "scale");
    }
}

TEST_F(TransformTest, WithoutParentWorldValuesCopyTheLocalOnesAtEveryUpdate) {
    IEntity object(0, {1, 2, 3}, {0, 0, 45}, {2, 2, 2}, "Untagged", "object", true);
    Transform& transform = *object.GetTransform();
    EXPECT_EQ(object.transform, &transform);
    EXPECT_EQ(transform.GetName(), "Transform");

    // SetTranslationXY leaves z alone, which is why 3 is still expected below. Initialize must
    // refresh the world values, as UpdateWorld is not called here.
    transform.SetTranslationXY(5, 6);
    transform.SetScale({4, 4, 4});
    EXPECT_TRUE(transform.Initialize());

    ExpectNear(transform.WorldTranslation, {5, 6, 3}, "translation");
    ExpectNear(transform.WorldRotation, {0, 0, 45}, "rotation");
    ExpectNear(transform.WorldScale, {4, 4, 4}, "scale");
}

TEST_F(TransformTest, TheParentIsNotBroughtUpToDateFirst) {
    IEntity parent(0, {0, 0, 0}, {}, {1, 1, 1}, "Untagged", "parent", true);
    IEntity child(1, {1, 0, 0}, {}, {1, 1, 1}, "Untagged", "child", true);
    parent.AddChild(&child);
    parent.GetTransform()->SetTranslation({10, 0, 0});

    // The parent's local x is already 10, but its world x is still 0, and the child reads the
    // world value: 0 + 1 = 1. After the parent's own update it is 10 + 1 = 11.
    child.GetTransform()->UpdateWorld();
    EXPECT_EQ(child.GetTransform()->WorldTranslation.x, 1.0f);

    parent.GetTransform()->UpdateWorld();
    child.GetTransform()->UpdateWorld();
    EXPECT_EQ(child.GetTransform()->WorldTranslation.x, 11.0f);
}

}  // namespace
