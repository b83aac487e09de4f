/*
 * Drives the physics manager from integrating free bodies and resolving contacts to reporting
 * trigger overlaps. Tests place bodies and colliders through the fixture's helpers, then call Step
 * for a full frame, or DetectContacts, CheckTriggers or IsRoomFor alone to look at one stage
 * before anything has moved. Contacts and trigger reports are expected in the order in which the
 * bodies and colliders were made, so the order of the set-up lines matters to the expectations.
 * ContactLog turns the trigger calls into text that can be compared as a list.
 */
#include "PhysicsTestSupport.hpp"

#include "gameplay/physics/CollisionDelegate.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using PhysicsManagerTest = PhysicsTest;

// Writes "<listener> <other's name>" into a log for every contact its owner's body hears.
class ContactLog : public IComponent, public CollisionDelegate {
public:
    ContactLog(IEntity* owner, std::vector<std::string>& log)
        : IComponent(ComponentType::Checkpoint, owner, "component", true), CollisionDelegate(owner), log(log) {}

    // Registration happens here and not in the constructor, so a test has to call Initialize on
    // the listener after adding it to its object, or nothing reaches the log.
    bool Initialize() override {
        Register();
        return true;
    }
    void OnCollision(IEntity* other) override { log.push_back(GetOwner()->Name + " hears " + other->Name); }

private:
    // Borrowed from the test, so the vector must outlive every call to OnCollision. Listeners of
    // one test share it, which makes the order of calls across objects visible.
    std::vector<std::string>& log;
};

TEST_F(PhysicsManagerTest, IsTheEngineSystemPhysics) {
    EXPECT_EQ(physics->GetName(), "Physics");
    EXPECT_EQ(physics->GetId(), 2);
    EXPECT_TRUE(physics->Initialize());
    EXPECT_EQ(physics->GetGravity(), Gravity);
}

TEST_F(PhysicsManagerTest, AFreeBodyFallsByGravityInTwoHalfSteps) {
    RigidBody* body = MakeBoxBody(0.0f, 10.0f);
    body->Velocity = {3.0f, 1.0f};
    physics->Step(FrameTime);

    // Written as the same float operations in the same order as the integration, because the
    // checks below compare exactly. The position moves at this half-step velocity, neither at the
    // starting velocity of 1 nor at the final one.
    const float halfStepVelocity = 1.0f + Gravity * (FrameTime * 0.5f);
    EXPECT_EQ(body->Velocity.x, 3.0f);
    EXPECT_EQ(body->Velocity.y, halfStepVelocity + Gravity * (FrameTime * 0.5f));
    // Two rounded half steps need not add up to exactly one full step, so this check allows a few
    // units of float rounding where the ones around it do not.
    EXPECT_FLOAT_EQ(body->Velocity.y - 1.0f, Gravity * FrameTime);
    EXPECT_EQ(body->Position.x, 3.0f * FrameTime);
    EXPECT_EQ(body->Position.y, 10.0f + halfStepVelocity * FrameTime);
    // The step ends by moving the owner's transform to the body.
    EXPECT_EQ(body->GetOwner()->GetTransform()->Translation.y, body->Position.y);
}

TEST_F(PhysicsManagerTest, WithoutGravityOrForceAVelocityIsKeptExactly) {
    RigidBody* body = MakeBoxBody(0.0f, 0.0f);
    body->UsesGravity = false;
    body->Velocity = {0.1f, -0.3f};
    body->AngularVelocity = 2.0f;
    // Read from the body before the step, so the check holds for whatever orientation a new body
    // starts with.
    const float orientation = body->Orientation;
    physics->Step(FrameTime);
    EXPECT_EQ(body->Velocity, (Vec2{0.1f, -0.3f}));
    EXPECT_EQ(body->Position, (Vec2{0.1f * FrameTime, -0.3f * FrameTime}));
    EXPECT_EQ(body->Orientation, orientation + 2.0f * FrameTime);
}

TEST_F(PhysicsManagerTest, AForceActsOnBothHalfStepsOfOneStepOnly) {
    RigidBody* body = MakeBoxBody(0.0f, 0.0f);
    body->UsesGravity = false;
    // Mass 2 turns the force of 6 into an acceleration of 3. Each half step of 0.25 seconds adds
    // 0.75, so the velocity goes 0, 0.75, 1.5 and the position gains 0.75 * 0.5 = 0.375. All of
    // these are exact in binary, which allows exact comparison.
    body->Set(2.0f);
    body->ApplyForce({6.0f, 0.0f});
    physics->Step(0.5f);
    EXPECT_EQ(body->Velocity.x, 1.5f);  // 3 units per second squared for half a second
    EXPECT_EQ(body->Position.x, 0.375f);  // at the half-step velocity of 0.75
    EXPECT_EQ(body->Force, (Vec2{0.0f, 0.0f}));
    // The step cleared the force, so a second one adds nothing. A force left in place would bring
    // the velocity to 3.
    physics->Step(0.5f);
    EXPECT_EQ(body->Velocity.x, 1.5f);
}

TEST_F(PhysicsManagerTest, AChangedGravitySettingActsOnTheNextStep) {
    RigidBody* body = MakeBoxBody(0.0f, 0.0f);
    // Changed after the body was made, so the step must read the setting when it runs: -10 for
    // half a second gives -5.
    GravitySetting() = -10.0f;
    physics->Step(0.5f);
    EXPECT_EQ(body->Velocity.y, -5.0f);
}

TEST_F(PhysicsManagerTest, StaticBodiesStayAndOnlyMeetMovingOnes) {
    RigidBody* ground = MakeBoxBody(0.0f, 0.0f);
    ground->SetStatic();
    // The two static boxes overlap by 0.5 in x. The empty contact list therefore comes from both
    // being static, not from their being apart.
    RigidBody* wall = MakeBoxBody(1.5f, 0.0f);
    wall->SetStatic();
    physics->Step(FrameTime);
    EXPECT_TRUE(physics->GetContacts().empty());
    EXPECT_EQ(ground->Position, (Vec2{0.0f, 0.0f}));

    // Overlaps the ground by 0.5 in x and 0.1 in y but stands 3 away from the wall, so exactly one
    // contact is due. The ground was made first and is therefore its a.
    RigidBody* box = MakeBoxBody(-1.5f, 1.9f);
    physics->Step(FrameTime);
    ASSERT_EQ(physics->GetContacts().size(), 1u);
    EXPECT_EQ(physics->GetContacts()[0].a, ground);
    EXPECT_EQ(physics->GetContacts()[0].b, box);
    EXPECT_EQ(ground->Position, (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(ground->Velocity, (Vec2{0.0f, 0.0f}));
}

TEST_F(PhysicsManagerTest, ABoxFallingOntoAStaticBoxComesToRestOnIt) {
    RigidBody* ground = MakeBoxBody(0.0f, 0.0f, 10.0f, 1.0f);
    ground->SetStatic();
    // The ground's top is at 1 and this box's half height is 1, so the two just touch at y 2. The
    // box starts 2 units above that.
    RigidBody* box = MakeBoxBody(0.0f, 4.0f);
    box->AngularVelocity = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        physics->Step(FrameTime);
    }
    // Resting contacts keep a penetration within the slop; the box neither sinks nor bounces.
    EXPECT_NEAR(box->Position.y, 2.0f, 0.06f);
    EXPECT_LT(box->Position.y, 2.0f);
    EXPECT_NEAR(box->Velocity.y, 0.0f, 0.3f);
    EXPECT_EQ(box->Position.x, 0.0f);
}

// A runner's body (a box of half sizes 0.2 x 1.8, mass 5) driven sideways at 12 units a second,
// as the runner drives it, meets a static box whose top stands a little above the runner's box's
// bottom: up to a step of 1 it goes up onto the box and on over it, from either side; higher, it
// stops against the box's side.
TEST_F(PhysicsManagerTest, ADrivenBodyGoesOverABoxUpToAStepHighAndStopsAtAHigherOne) {
    constexpr float RunSpeed = 12.0f;
    constexpr float StepHeight = 1.0f;
    int object = 0;
    for (const float direction : {1.0f, -1.0f}) {
        for (const float rise : {0.05f, 0.3f, 0.5f, 0.8f, 0.95f, 1.05f, 1.5f, 2.0f, 2.8f}) {
            // The trace names direction and rise, since one body of checks serves all eighteen
            // combinations.
            SCOPED_TRACE(testing::Message() << "direction " << direction << ", a box " << rise << " above the runner's feet");
            // Each pair far from the others.
            const float x = 100.0f * static_cast<float>(++object);
            RigidBody* box = MakeBoxBody(x, 0.0f);
            box->SetStatic();
            // The box's top is at 1, so the feet belong at 1 - rise and the centre 1.8 above them:
            // a rise of 0.3 puts the feet at 0.7 and the centre at 2.5. The runner starts 3 units
            // before the box on the side it comes from.
            RigidBody* runner = MakeBoxBody(x - direction * 3.0f, 1.0f - rise + 1.8f, 0.2f, 1.8f);
            runner->Set(5.0f);
            // Without gravity, height changes only through the contact, so going over the box has
            // to come from being lifted by it.
            runner->UsesGravity = false;
            for (int frame = 0; frame < 60; ++frame) {
                // Set again before each step because contact impulses take sideways velocity away.
                // Set only once, a runner that met the box would lose its drive.
                runner->Velocity.x = direction * RunSpeed;
                physics->Step(FrameTime);
            }
            // Distance beyond the box's middle in the running direction, negative while still
            // short of it, so the same limits serve both directions.
            const float past = (runner->Position.x - x) * direction;
            if (rise <= StepHeight) {
                // The half widths add up to 1 + 0.2, so beyond 1.2 the runner has left the box
                // entirely behind.
                EXPECT_GT(past, 1.2f) << "over the box";
            } else {
                EXPECT_LT(past, -0.5f) << "against the box's side";
            }
        }
    }
}

TEST_F(PhysicsManagerTest, AStepEndsWithEveryOwnerWhereItsLastListedBodyWasCorrectedTo) {
    // Two boxes deep in each other, which positional correction pushes apart, and an object with
    // two bodies, the earlier of them in a contact: its owner follows the later one.
    RigidBody* left = MakeBoxBody(0.0f, 0.0f);
    // Half widths of 1 with centres 1 apart overlap by 1 in x, less than the 2 in y, so the pair
    // is pushed apart sideways. The checks below ask for more than 0.3 of movement on each side.
    RigidBody* right = MakeBoxBody(1.0f, 0.0f);
    IEntity* shared = MakeObject({20.0f, 0.0f, 0.0f});
    RigidBody* pushed = AddBoxBody(shared, 1.0f, 1.0f);
    MakeBoxBody(21.0f, 0.0f);
    // Only lends its shape to the second body. It is declared before that body so that it is
    // destroyed after it.
    AABB box(shared);
    box.SetHalfSize(0.5f, 0.5f);
    auto later = std::make_unique<RigidBody>(shared, &box);
    later->Initialize();
    // Far from every other body, so it makes no contact, and from the first body of its object, so
    // the owner's final place tells which of the two it followed. Being initialized last makes it
    // the later one in the list.
    later->Position = {30.0f, 5.0f};

    physics->Step(FrameTime);
    ASSERT_EQ(physics->GetContacts().size(), 2u);
    EXPECT_LT(left->Position.x, -0.3f);
    EXPECT_GT(right->Position.x, 1.3f);
    EXPECT_LT(pushed->Position.x, 19.7f);
    for (const RigidBody* body : {left, right, later.get()}) {
        const Vec3& translation = body->GetOwner()->GetTransform()->Translation;
        EXPECT_EQ((Vec2{translation.x, translation.y}), body->Position);
    }
}

TEST_F(PhysicsManagerTest, ContactDetectionFindsShapesThatJustTouch) {
    RigidBody* circle = AddCircleBody(MakeObject({0.0f, 0.0f, 0.0f}), 1.0f);
    RigidBody* touchingCircle = AddCircleBody(MakeObject({1.5f, 0.0f, 0.0f}), 0.5f);
    MakeBoxBody(10.0f, 0.0f);
    MakeBoxBody(12.0f, 0.0f);  // boxes that touch do not collide
    RigidBody* box = MakeBoxBody(20.0f, 0.0f);
    RigidBody* touchingBall = AddCircleBody(MakeObject({20.0f, 1.5f, 0.0f}), 0.5f);
    // Detection alone, without a step, keeps the placed distances exact. The circles are 1 + 0.5 =
    // 1.5 apart, and the ball's lowest point, 1.5 - 0.5, lies on the box's top at 1.
    physics->DetectContacts();
    ASSERT_EQ(physics->GetContacts().size(), 2u);
    EXPECT_EQ(physics->GetContacts()[0].a, circle);
    EXPECT_EQ(physics->GetContacts()[0].b, touchingCircle);
    EXPECT_EQ(physics->GetContacts()[1].a, box);
    EXPECT_EQ(physics->GetContacts()[1].b, touchingBall);
    EXPECT_EQ(physics->GetContacts()[1].penetration, 0.0f);
}

TEST_F(PhysicsManagerTest, PlayerControlledBodiesPassThroughEachOtherOnly) {
    RigidBody* first = MakeBoxBody(0.0f, 0.0f);
    RigidBody* second = MakeBoxBody(0.5f, 0.0f);
    RigidBody* crate = MakeBoxBody(1.0f, 0.0f);
    // All three boxes overlap one another, so three pairs would be possible. Marking these two as
    // players must remove their pair and leave both of their contacts with the crate.
    for (RigidBody* player : {first, second}) {
        player->GetOwner()->AddComponent(ComponentType::PlayerController, new MarkerComponent(ComponentType::PlayerController, player->GetOwner()));
    }
    physics->DetectContacts();
    ASSERT_EQ(physics->GetContacts().size(), 2u);
    EXPECT_EQ(physics->GetContacts()[0].a, first);
    EXPECT_EQ(physics->GetContacts()[0].b, crate);
    EXPECT_EQ(physics->GetContacts()[1].a, second);
    EXPECT_EQ(physics->GetContacts()[1].b, crate);
}

TEST_F(PhysicsManagerTest, TheBurstPartsOfABodyPassThroughEachOtherOnly) {
    RigidBody* first = MakeBoxBody(0.0f, 0.0f);
    RigidBody* second = MakeBoxBody(0.5f, 0.0f);
    RigidBody* crate = MakeBoxBody(1.0f, 0.0f);
    for (RigidBody* part : {first, second}) {
        part->GetOwner()->AddComponent(ComponentType::FlashAnimator, new MarkerComponent(ComponentType::FlashAnimator, part->GetOwner()));
    }
    physics->DetectContacts();
    ASSERT_EQ(physics->GetContacts().size(), 2u);
    EXPECT_EQ(physics->GetContacts()[0].b, crate);
    EXPECT_EQ(physics->GetContacts()[1].b, crate);
}

// A body has room for a box where no body overlaps it that contact resolution would push it
// against: ghosts, disabled bodies, static ones for a static body and another player for a player
// leave room, and so does a body the box only touches.
TEST_F(PhysicsManagerTest, ThereIsRoomForABoxWhereNoBodyWouldPushIt) {
    // The slot serves both as the place in the owner's component list and as the marker's own
    // type.
    const auto mark = [](RigidBody* body, int slot) { body->GetOwner()->AddComponent(slot, new MarkerComponent(slot, body->GetOwner())); };
    const struct {
        const char* name;
        float otherX;  // the other body, a 2 x 2 box, stands there at y 0
        std::function<void(RigidBody& mover, RigidBody& other)> make;
        bool room;
    } cases[] = {
        {"a crate", 1.0f, [](RigidBody&, RigidBody&) {}, false},
        {"a crate it only touches", 1.5f, [](RigidBody&, RigidBody&) {}, true},
        {"a ghost", 1.0f, [](RigidBody&, RigidBody& other) { other.Ghost = true; }, true},
        {"as a ghost", 1.0f, [](RigidBody& mover, RigidBody&) { mover.Ghost = true; }, true},
        {"a disabled body", 1.0f, [](RigidBody&, RigidBody& other) { other.enabled = false; }, true},
        {"a static body", 1.0f, [](RigidBody&, RigidBody& other) { other.SetStatic(); }, false},
        {"a static body, as a static body", 1.0f, [](RigidBody& mover, RigidBody& other) { mover.SetStatic(); other.SetStatic(); }, true},
        {"another player, as a player",
         1.0f,
         [&mark](RigidBody& mover, RigidBody& other) {
             mark(&mover, ComponentType::PlayerController);
             mark(&other, ComponentType::PlayerController);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stands far from the place asked about: the query takes the body's flags and owner from
        // it, while place and size come from the arguments.
        RigidBody* mover = MakeBoxBody(-10.0f, 0.0f);
        RigidBody* other = MakeBoxBody(c.otherX, 0.0f);
        c.make(*mover, *other);
        // The box asked about reaches from -0.5 to 0.5. A body at x 1 starts at 0 and overlaps it
        // by 0.5, while one at 1.5 starts at 0.5 and only touches.
        EXPECT_EQ(physics->IsRoomFor(*mover, {0.0f, 0.0f}, {0.5f, 0.5f}), c.room);
        // Empties the body list, since the bodies of each row stand near the same spot and would
        // otherwise take the room in the next one.
        physics->Shutdown();
    }
}

TEST_F(PhysicsManagerTest, DisabledBodiesAndBodiesWithoutAShapeMakeNoContact) {
    RigidBody* disabled = MakeBoxBody(0.0f, 0.0f);
    disabled->enabled = false;
    IEntity* shapeless = MakeObject();
    auto* noShape = new RigidBody(shapeless, nullptr);
    shapeless->AddComponent(ComponentType::RigidBody, noShape);
    noShape->Initialize();
    noShape->Set(2.0f);  // no shape, no inertia to change
    EXPECT_EQ(noShape->Inertia, 1.0f);
    // Overlaps the disabled body by 1.5 in x, so a contact would appear if that body still
    // counted.
    MakeBoxBody(0.5f, 0.0f);
    physics->Step(FrameTime);
    EXPECT_TRUE(physics->GetContacts().empty());
}

TEST_F(PhysicsManagerTest, OverlappingBoxCollidersTellBothBodiesEveryStep) {
    std::vector<std::string> log;
    // Each object gets a collider for the trigger pass and, if asked, a separate body. The
    // listener is added in either case, so silence from an object without a body is not for want
    // of a listener.
    const auto makeListener = [&](const std::string& name, float x, bool withBody) {
        IEntity* object = MakeObject({x, 0.0f, 0.0f}, name);
        AddBoxCollider(object, 1.0f, 1.0f);
        if (withBody) {
            AddBoxBody(object, 1.0f, 1.0f)->UsesGravity = false;
        }
        auto* listener = new ContactLog(object, log);
        object->AddComponent(ComponentType::Checkpoint, listener);
        listener->Initialize();
        return object;
    };
    makeListener("Door", 0.0f, true);
    makeListener("Player", 1.5f, true);
    makeListener("Bare", -1.5f, false);  // a collider without a body: it hears nothing
    makeListener("Far", 10.0f, true);

    physics->CheckTriggers();
    // Door overlaps its neighbours on both sides by 0.5, while Player and Bare are 3 apart. Within
    // a pair the object made earlier hears first.
    EXPECT_EQ(log, (std::vector<std::string>{"Door hears Player", "Player hears Door", "Door hears Bare"}));
    log.clear();
    // The same three entries come again although nothing moved, so a lasting overlap is told on
    // each pass and not just when it begins.
    physics->CheckTriggers();
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(PhysicsManagerTest, TriggerPairsNeedOneActiveColliderAndBothEnabled) {
    std::vector<std::string> log;
    IEntity* first = MakeObject({0.0f, 0.0f, 0.0f}, "First");
    IEntity* second = MakeObject({1.0f, 0.0f, 0.0f}, "Second");
    AABB* firstBox = AddBoxCollider(first, 1.0f, 1.0f);
    AABB* secondBox = AddBoxCollider(second, 1.0f, 1.0f);
    AddBoxBody(first, 1.0f, 1.0f);
    auto* listener = new ContactLog(first, log);
    first->AddComponent(ComponentType::Checkpoint, listener);
    listener->Initialize();

    firstBox->Active = false;
    secondBox->Active = false;
    physics->CheckTriggers();
    secondBox->Active = true;  // one active collider is enough
    physics->CheckTriggers();
    secondBox->enabled = false;
    physics->CheckTriggers();
    // Of the three passes only the second may log: in the first neither collider is active, and in
    // the third the one active collider is disabled.
    EXPECT_EQ(log, (std::vector<std::string>{"First hears Second"}));
}

TEST_F(PhysicsManagerTest, OverlapsWithCirclesOnlyWriteTheirWord) {
    AddCircleCollider(MakeObject({0.0f, 0.0f, 0.0f}), 1.0f);
    AddCircleCollider(MakeObject({1.0f, 0.0f, 0.0f}), 1.0f);
    AddBoxCollider(MakeObject({10.0f, 0.0f, 0.0f}), 1.0f, 1.0f);
    AddCircleCollider(MakeObject({11.0f, 0.0f, 0.0f}), 1.0f);
    AddCircleCollider(MakeObject({20.0f, 0.0f, 0.0f}), 1.0f);
    AddBoxCollider(MakeObject({20.5f, 0.0f, 0.0f}), 1.0f, 1.0f);
    testing::internal::CaptureStdout();
    physics->CheckTriggers();
    // The words of the three pairs run together without separators: "Circle", "AABB to Circle" and
    // "Circle to AABB". The last two differ only in which shape was made first.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "CircleAABB to CircleCircle to AABB");
}

TEST_F(PhysicsManagerTest, ShutdownForgetsEveryBodyAndCollider) {
    IEntity* object = MakeObject();
    AddBoxCollider(object, 1.0f, 1.0f);
    AddBoxBody(object, 1.0f, 1.0f);
    physics->Shutdown();
    EXPECT_TRUE(physics->GetBodies().empty());
    EXPECT_TRUE(physics->GetPrimitives().empty());
    // The object and its components still exist here, so this also shows that a step runs on empty
    // lists and does not find the body again through its owner.
    physics->Step(FrameTime);
    EXPECT_TRUE(physics->GetContacts().empty());
}

}  // namespace
