#include "PhysicsTestSupport.hpp"

#include "gameplay/physics/ContactManifold.hpp"
#include "gameplay/physics/OverlapTests.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A collider shape for a table row: a box of half sizes (a, b) or a circle of radius a.
struct Shape {
    ShapeKind kind;
    float a;
    float b;
};

constexpr Shape Box(float halfWidth, float halfHeight) { return {BoxShape, halfWidth, halfHeight}; }
constexpr Shape Round(float radius) { return {CircleShape, radius, 0.0f}; }

class ContactTest : public PhysicsTest {
protected:
    RigidBody* MakeBody(const Shape& shape, Vec2 position) {
        IEntity* object = MakeObject({position.x, position.y, 0.0f});
        return shape.kind == BoxShape ? AddBoxBody(object, shape.a, shape.b) : AddCircleBody(object, shape.a);
    }

    // A body of inverse mass 1 at (0, 1.9) moving straight down at 2 units per second onto a static
    // box at the origin; both boxes have half sizes (1, 1).
    ContactManifold FallingOntoStaticBox() {
        RigidBody* falling = MakeBoxBody(0.0f, 1.9f);
        falling->Velocity = {0.0f, -2.0f};
        falling->AngularVelocity = 0.0f;
        RigidBody* ground = MakeBoxBody(0.0f, 0.0f);
        ground->SetStatic();
        ContactManifold contact(falling, ground);
        contact.Solve();
        return contact;
    }
};

TEST_F(ContactTest, GeneratorsDescribeHowTwoShapesTouch) {
    const struct {
        const char* name;
        Shape shapeA;
        Vec2 positionA;
        Shape shapeB;
        Vec2 positionB;
        uint32_t count;
        Vec2 normal;
        float penetration;
        Vec2 point;
        bool boxComesFirst;  // the record's a is the second body given
    } cases[] = {
        {"boxes overlapping less in x", Box(1, 1), {0, 0}, Box(1, 1), {1.5f, 0}, 1, {1, 0}, 0.5f, {1, 0}, false},
        {"boxes with equal overlaps resolve along y", Box(1, 1), {0, 0}, Box(1, 1), {1.5f, 1.5f}, 1, {0, 1}, 0.5f, {0, 1}, false},
        {"box above a box", Box(1, 1), {0, 1.9f}, Box(1, 1), {0, 0}, 1, {0, -1}, 2.0f - 1.9f, {0, 0.9f}, false},
        // A runner's box reaches 0.8 below its feet: a box level with the ground it runs on is a
        // step it goes up onto, however little the two overlap across; a higher box stops it.
        {"runner stepping onto a box level with its feet", Box(0.2f, 1.8f), {-0.9f, 28}, Box(1, 1), {0, 26}, 1, {0, -1}, 0.8f, {-0.9f, 26.2f}, false},
        {"box stepping down onto a runner", Box(1, 1), {0, 26}, Box(0.2f, 1.8f), {-0.9f, 28}, 1, {0, 1}, 0.8f, {0, 27}, false},
        {"runner against a box more than a step high", Box(0.2f, 1.8f), {-0.9f, 27.5f}, Box(1, 1), {0, 26}, 1, {1, 0}, 0.3f, {-0.7f, 27.5f}, false},
        {"flat box beside a box, its middle below the top", Box(1, 0.4f), {1.9f, 0.5f}, Box(1, 1), {0, 0}, 1, {-1, 0}, 0.1f, {0.9f, 0.5f}, false},
        {"boxes touching edges", Box(1, 1), {0, 0}, Box(1, 1), {2, 0}, 0, {}, 0, {}, false},
        {"boxes apart in y only", Box(1, 1), {0, 0}, Box(1, 1), {0.5f, 2.5f}, 0, {}, 0, {}, false},
        {"circles touching", Round(1), {0, 0}, Round(0.5f), {1.5f, 0}, 1, {1, 0}, 0.0f, {1, 0}, false},
        {"circles overlapping", Round(1), {0, 0}, Round(1), {0, -1.5f}, 1, {0, -1}, 0.5f, {0, -1}, false},
        {"circles apart", Round(1), {0, 0}, Round(1), {2.1f, 0}, 0, {}, 0, {}, false},
        {"coincident circles", Round(2), {3, 3}, Round(1), {3, 3}, 1, {1, 0}, 2.0f, {3, 3}, false},
        {"circle right of a box", Box(1, 1), {0, 0}, Round(0.5f), {1.25f, 0}, 1, {1, 0}, 0.25f, {1, 0}, false},
        {"circle given before the box", Round(0.5f), {1.25f, 0}, Box(1, 1), {0, 0}, 1, {1, 0}, 0.25f, {1, 0}, true},
        {"circle past a box corner", Box(1, 1), {0, 0}, Round(1.1f), {1.6f, 1.8f}, 1, {0.6f, 0.8f}, 0.1f, {1, 1}, false},
        {"circle clear of a box corner", Box(1, 1), {0, 0}, Round(0.5f), {1.6f, 1.8f}, 0, {}, 0, {}, false},
        // A centre inside the box leaves through the nearest edge and must clear it by the radius.
        {"circle centre inside a box", Box(2, 1), {0, 0}, Round(0.5f), {1.5f, 0}, 1, {1, 0}, 1.0f, {2, 0}, false},
        {"circle centre at a box centre", Box(2, 1), {4, 4}, Round(0.5f), {4, 4}, 1, {0, -1}, 1.5f, {4, 3}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RigidBody* a = MakeBody(c.shapeA, c.positionA);
        RigidBody* b = MakeBody(c.shapeB, c.positionB);
        ContactManifold contact(a, b);
        contact.Solve();
        EXPECT_EQ(contact.contactCount, c.count);
        EXPECT_EQ(contact.a, c.boxComesFirst ? b : a);
        EXPECT_EQ(contact.b, c.boxComesFirst ? a : b);
        if (c.count == 1) {
            EXPECT_NEAR(contact.normal.x, c.normal.x, 1e-6f);
            EXPECT_NEAR(contact.normal.y, c.normal.y, 1e-6f);
            EXPECT_NEAR(contact.penetration, c.penetration, 1e-6f);
            EXPECT_NEAR(contact.points[0].x, c.point.x, 1e-6f);
            EXPECT_NEAR(contact.points[0].y, c.point.y, 1e-6f);
        }
    }
}

// A static block hanging low, its bottom less than a step below the top of a runner's box, is
// not lifted onto the runner: the runner meets its side.
TEST_F(ContactTest, ABlockThatNothingMovesIsNotLiftedOntoWhatRunsUnderIt) {
    RigidBody* runner = MakeBody(Box(0.2f, 1.8f), {18.9f, 28.0f});
    RigidBody* block = MakeBody(Box(1, 1), {20.0f, 30.0f});
    block->SetStatic();
    ContactManifold contact(runner, block);
    contact.Solve();
    ASSERT_EQ(contact.contactCount, 1u);
    EXPECT_EQ(contact.normal, (Vec2{1.0f, 0.0f}));
    EXPECT_NEAR(contact.penetration, 0.1f, 1e-5f);
}

TEST_F(ContactTest, TriggerOverlapsAreStrictExceptBetweenCircles) {
    AABB box;
    box.SetHalfSize(1.0f, 1.0f);
    Circle circle;
    circle.Radius = 1.0f;
    const struct {
        const char* name;
        bool (*test)(const Primitive&, Vec3, const Primitive&, Vec3);
        const Primitive& first;
        const Primitive& second;
        Vec3 secondPosition;  // the first sits at the origin
        bool overlaps;
    } cases[] = {
        {"boxes touching in x", &OverlapAABBAABB, box, box, {2, 0, 0}, false},
        {"boxes touching in y", &OverlapAABBAABB, box, box, {0, -2, 0}, false},
        {"boxes overlapping at a corner", &OverlapAABBAABB, box, box, {1.9f, 1.9f, 0}, true},
        {"boxes at different depths", &OverlapAABBAABB, box, box, {1.5f, 0, 9}, true},
        {"circle touching a box", &OverlapAABBCircle, box, circle, {2, 0, 0}, false},
        {"circle overlapping a box", &OverlapAABBCircle, box, circle, {1.9f, 0, 0}, true},
        {"circle in front of a box", &OverlapAABBCircle, box, circle, {0, 0, 1}, false},
        {"circle slightly in front of a box", &OverlapAABBCircle, box, circle, {0, 0, 0.5f}, true},
        {"box overlapping a circle", &OverlapCircleAABB, circle, box, {1.9f, 0, 0}, true},
        {"box touching a circle", &OverlapCircleAABB, circle, box, {-2, 0, 0}, false},
        {"circles touching", &OverlapCircleCircle, circle, circle, {2, 0, 0}, true},
        {"circles apart", &OverlapCircleCircle, circle, circle, {2.01f, 0, 0}, false},
        {"circles apart in depth", &OverlapCircleCircle, circle, circle, {0, 0, 2.5f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.test(c.first, {}, c.second, c.secondPosition), c.overlaps);
    }
}

// A body whose box's bottom lies on a box's top, as the tiles hold the runner 1.8 above the
// ground that a lift or a crate is level with, is held up by the contact or falls into the box;
// whichever, the trigger pass sees the same: never a contact that holds it up while its owner
// hears of no touch. The runner stands over the box's middle and near either of its ends.
TEST_F(ContactTest, TheTriggerPassSeesEveryContactThatHoldsABodyUp) {
    AABB runnerBox;
    runnerBox.SetHalfSize(0.5f, 1.8f);
    AABB blockBox;
    blockBox.SetHalfSize(1.0f, 1.0f);
    int held = 0;
    for (int row = 0; row < 64; ++row) {
        for (const float across : {0.0f, 1.3f, -1.4999f}) {
            const float top = static_cast<float>(row) + 1.0f;
            const Vec2 blockPlace{194.0f, top - 1.0f};
            const Vec2 runnerPlace{194.0f + across, top + 1.8f};
            RigidBody* runner = MakeBody(Box(0.5f, 1.8f), runnerPlace);
            RigidBody* block = MakeBody(Box(1.0f, 1.0f), blockPlace);
            ContactManifold contact(runner, block);
            contact.Solve();
            const bool touches = OverlapAABBAABB(runnerBox, {runnerPlace.x, runnerPlace.y, 0.0f}, blockBox, {blockPlace.x, blockPlace.y, 0.0f});
            EXPECT_EQ(touches, contact.contactCount != 0) << "the box's top at " << top << ", the runner " << across << " to its side";
            held += static_cast<int>(contact.contactCount);
        }
    }
    EXPECT_GT(held, 0) << "some places round to a slight overlap";
}

TEST_F(ContactTest, EachImpulseTakesMostOfTheApproachingVelocityWithoutBouncing) {
    ContactManifold contact = FallingOntoStaticBox();
    RigidBody* falling = contact.a;
    contact.ApplyImpulse();
    EXPECT_FLOAT_EQ(falling->Velocity.y, -0.7997f);
    EXPECT_EQ(falling->Velocity.x, 0.0f);
    EXPECT_EQ(falling->AngularVelocity, 0.0f);
    EXPECT_EQ(contact.b->Velocity, (Vec2{0.0f, 0.0f}));

    for (int iteration = 1; iteration < 10; ++iteration) {
        contact.ApplyImpulse();
    }
    EXPECT_NEAR(falling->Velocity.y, -0.00021f, 0.000005f);
    EXPECT_LT(falling->Velocity.y, 0.0f);
}

TEST_F(ContactTest, SeparatingBodiesGetNoImpulse) {
    ContactManifold contact = FallingOntoStaticBox();
    contact.a->Velocity = {0.5f, 0.25f};
    contact.ApplyImpulse();
    EXPECT_EQ(contact.a->Velocity, (Vec2{0.5f, 0.25f}));
}

TEST_F(ContactTest, PositionalCorrectionMovesOnlyWhatCanMoveBeyondTheSlop) {
    const struct {
        float penetration;
        float moved;
    } cases[] = {{0.05f, 0.0f}, {0.02f, 0.0f}, {0.55f, 0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.penetration);
        RigidBody* ground = MakeBoxBody(0.0f, 0.0f);
        ground->SetStatic();
        RigidBody* box = MakeBoxBody(0.0f, 1.5f);
        ContactManifold contact(ground, box);
        contact.normal = {0.0f, 1.0f};
        contact.penetration = c.penetration;
        contact.contactCount = 1;
        contact.PositionalCorrection();
        EXPECT_FLOAT_EQ(box->Position.y, 1.5f + c.moved);
        EXPECT_EQ(ground->Position, (Vec2{0.0f, 0.0f}));
    }
}

TEST_F(ContactTest, AGhostOnEitherSideIsNeverPushed) {
    for (const bool ghostFalls : {true, false}) {
        SCOPED_TRACE(ghostFalls ? "falling ghost" : "ghost ground");
        ContactManifold contact = FallingOntoStaticBox();
        (ghostFalls ? contact.a : contact.b)->Ghost = true;
        contact.penetration = 0.5f;
        contact.ApplyImpulse();
        contact.PositionalCorrection();
        EXPECT_EQ(contact.a->Velocity, (Vec2{0.0f, -2.0f}));
        EXPECT_EQ(contact.a->Position, (Vec2{0.0f, 1.9f}));
    }
}

TEST_F(ContactTest, APairWithoutMassOnEitherSideIsLeftAlone) {
    // Platforms keep the zero masses of SetStatic after clearing the flag again.
    ContactManifold contact = FallingOntoStaticBox();
    contact.a->SetStatic();
    contact.a->Static = false;
    contact.penetration = 0.5f;
    contact.ApplyImpulse();
    contact.PositionalCorrection();
    EXPECT_EQ(contact.a->Velocity, (Vec2{0.0f, -2.0f}));
    EXPECT_EQ(contact.a->Position, (Vec2{0.0f, 1.9f}));
    EXPECT_EQ(contact.b->Position, (Vec2{0.0f, 0.0f}));
}

}  // namespace
