/*
 * Tests the rigid body through direct calls, without running the physics step: its starting state,
 * its private collider copy, its mass data, its response to impulses, its contact delegates, its
 * removal from the manager's lists and its effect on its owner's transform. The tests run on the
 * shared physics fixture, which must have a system in place before bodies are made and destroys
 * the test objects before that system. The listener component here differs from the shared one in
 * that the test picks its slot, so two can sit on one object.
 */
#include "PhysicsTestSupport.hpp"

#include "gameplay/physics/CollisionDelegate.hpp"
#include "platform/os/Random.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using RigidBodyTest = PhysicsTest;

// A component that hears contacts and writes "<label> <other's name>" into a log.
class ContactListener : public IComponent, public CollisionDelegate {
public:
    // The type id is a parameter because each listener needs its own slot when both are attached
    // to one object.
    ContactListener(int typeId, IEntity* owner, std::vector<std::string>& log, std::string label)
        : IComponent(typeId, owner, "component", true), CollisionDelegate(owner), log(log), label(std::move(label)) {}

    bool Initialize() override {
        // Registration waits for Initialize, so the order in which a test calls Initialize on its
        // listeners decides which one the body hears first.
        Register();
        return true;
    }
    void OnCollision(IEntity* other) override { log.push_back(label + " " + other->Name); }

private:
    // Held by reference, so the test's log must outlive the times the listener is called.
    std::vector<std::string>& log;
    std::string label;
};

TEST_F(RigidBodyTest, ANewBodyStartsWithUnitMassesAtItsOwnersPlace) {
    // Each seed gets a new body, and its orientation is checked as a range, from -pi to pi,
    // because no single angle is promised.
    for (const unsigned seed : {1u, 7u, 12345u}) {
        Platform::srand(seed);
        const RigidBody* body = MakeBoxBody(3.0f, 4.0f);
        EXPECT_EQ(body->Mass, 1.0f);
        EXPECT_EQ(body->InverseMass, 1.0f);
        EXPECT_EQ(body->Inertia, 1.0f);
        EXPECT_EQ(body->InverseInertia, 1.0f);
        EXPECT_EQ(body->Restitution, 0.2f);
        EXPECT_TRUE(body->UsesGravity);
        EXPECT_FALSE(body->Static || body->Ghost || body->Kinematic);
        EXPECT_EQ(body->Velocity, (Vec2{0.0f, 0.0f}));
        EXPECT_EQ(body->Position, (Vec2{3.0f, 4.0f}));  // the owner's world translation
        EXPECT_GE(body->Orientation, -std::numbers::pi_v<float>);
        EXPECT_LE(body->Orientation, std::numbers::pi_v<float>);
    }
}

TEST_F(RigidBodyTest, ABodyKeepsItsOwnCopyOfTheCollider) {
    IEntity* object = MakeObject();
    AABB* attached = AddBoxCollider(object, 1.0f, 1.0f);
    // Built by hand from the attached collider, since the fixture's helpers use a temporary shape
    // that could not be resized afterwards.
    auto* body = new RigidBody(object, attached);
    object->AddComponent(ComponentType::RigidBody, body);
    attached->SetHalfSize(3.0f, 4.0f);

    const Primitive* copy = body->GetCollider();
    EXPECT_NE(copy, attached);
    EXPECT_EQ(copy->Kind, BoxShape);
    EXPECT_EQ(copy->Body, body);
    // The copy belongs to the body and not to the object, so it is reached through Body; the
    // object's own primitive stays the attached one.
    EXPECT_EQ(copy->GetOwner(), nullptr);
    EXPECT_EQ(copy->HalfWidth, 1.0f);
    EXPECT_EQ(copy->HalfHeight, 1.0f);
    EXPECT_EQ(object->rigidBody, body);
    EXPECT_EQ(object->primitive, attached);

    // Told to, the copy takes the collider's new sizes, and so does the body's reach.
    body->TakeSizesOf(*attached);
    EXPECT_EQ(body->GetCollider(), copy);
    EXPECT_EQ(copy->HalfWidth, 3.0f);
    EXPECT_EQ(copy->HalfHeight, 4.0f);
    EXPECT_EQ(body->GetColliderReach(), (Vec2{3.0f, 4.0f}));
}

TEST_F(RigidBodyTest, MassesFollowTheShapeOfTheCollider) {
    RigidBody* box = MakeBoxBody(0.0f, 0.0f, 1.0f, 0.5f);
    box->Set(2.0f);
    EXPECT_EQ(box->Mass, 2.0f);
    EXPECT_EQ(box->InverseMass, 0.5f);
    // Inertia is mass times the sum of the squared half sizes: 2 * (1 + 0.25) = 2.5.
    EXPECT_EQ(box->Inertia, 2.5f);
    EXPECT_FLOAT_EQ(box->InverseInertia, 0.4f);

    RigidBody* circle = AddCircleBody(MakeObject(), 2.0f);
    circle->Set(3.0f);
    // For a circle it is mass times radius squared: 3 * 4 = 12. SetDensity below changes the mass
    // but leaves this value alone.
    EXPECT_EQ(circle->Inertia, 12.0f);
    circle->SetDensity(100.0f);  // the density itself is not used: the mass is the area
    EXPECT_FLOAT_EQ(circle->Mass, 4.0f * std::numbers::pi_v<float>);
    EXPECT_FLOAT_EQ(circle->InverseMass, 1.0f / (4.0f * std::numbers::pi_v<float>));
    EXPECT_EQ(circle->Inertia, 12.0f);
    box->SetDensity(0.0f);
    // The area comes from the full sides, 2 * 1 = 2, so even a density of zero gives mass 2.
    EXPECT_EQ(box->Mass, 2.0f);
    EXPECT_EQ(box->InverseMass, 0.5f);

    // Mass alone is a plain field: the step keeps the inverse mass it had.
    box->Mass = 4.0f;
    // The getter divides by the current Mass, 1 / 4, while the stored field still holds the value
    // from the last mass calculation.
    EXPECT_EQ(box->GetInverseMass(), 0.25f);
    EXPECT_EQ(box->InverseMass, 0.5f);

    // Zero mass makes the body static with all stored inverses zero, so impulses cannot move it.
    // The getter still divides by zero and returns infinity, so the two are not interchangeable.
    box->Set(0.0f);
    EXPECT_TRUE(box->Static);
    EXPECT_EQ(box->Mass, 0.0f);
    EXPECT_EQ(box->InverseMass, 0.0f);
    EXPECT_EQ(box->Inertia, 0.0f);
    EXPECT_EQ(box->InverseInertia, 0.0f);
    EXPECT_TRUE(std::isinf(box->GetInverseMass()));
}

// A zero half width gives zero area and a zero radius gives zero inertia; the stored inverse must
// then be 0, not 1 / 0, or infinity would spread into later velocities.
TEST_F(RigidBodyTest, AShapeWithoutSizeGivesNoInfiniteInverses) {
    RigidBody* flat = MakeBoxBody(0.0f, 0.0f, 0.0f, 1.0f);
    flat->SetDensity(1.0f);
    EXPECT_EQ(flat->Mass, 0.0f);
    EXPECT_EQ(flat->InverseMass, 0.0f);
    RigidBody* point = AddCircleBody(MakeObject(), 0.0f);
    point->Set(2.0f);
    EXPECT_EQ(point->Inertia, 0.0f);
    EXPECT_EQ(point->InverseInertia, 0.0f);
}

TEST_F(RigidBodyTest, ImpulsesAndForcesChangeTheMotion) {
    RigidBody* body = MakeBoxBody(0.0f, 0.0f);
    body->Set(2.0f);  // inverse inertia 0.25
    // Velocity gains 4 * 0.5 = 2. The spin gains the cross product of contact offset and impulse,
    // 1 * 4 - 0 * 0 = 4, times 0.25, which is 1.
    body->ApplyImpulse({0.0f, 4.0f}, {1.0f, 0.0f});
    EXPECT_EQ(body->Velocity, (Vec2{0.0f, 2.0f}));
    EXPECT_EQ(body->AngularVelocity, 1.0f);
    // Forces add up in Force, so two equal calls give double the value.
    body->ApplyForce({1.0f, 2.0f});
    body->ApplyForce({1.0f, 2.0f});
    EXPECT_EQ(body->Force, (Vec2{2.0f, 4.0f}));
}

TEST_F(RigidBodyTest, SetHalfSizeGivesTheCornersCounterClockwise) {
    AABB box;
    box.SetHalfSize(2.0f, 3.0f);
    EXPECT_EQ(box.vertexCount, 4);
    // The order starts at the lower left corner, and code that derives edge directions from
    // neighbouring corners depends on it.
    EXPECT_EQ(box.corners, (std::array<Vec2, 4>{{{-2, -3}, {2, -3}, {2, 3}, {-2, 3}}}));
}

TEST_F(RigidBodyTest, OnlyTheFirstRegisteredDelegateHearsContacts) {
    std::vector<std::string> log;
    IEntity* object = MakeObject();
    RigidBody* body = AddBoxBody(object, 1.0f, 1.0f);
    IEntity* other = MakeObject({}, "Other");

    body->OnCollision(other);  // no delegate yet: nothing happens
    auto* first = new ContactListener(30, object, log, "first");
    auto* second = new ContactListener(31, object, log, "second");
    object->AddComponent(30, first);
    object->AddComponent(31, second);
    first->Initialize();
    second->Initialize();
    body->OnCollision(other);
    EXPECT_EQ(log, (std::vector<std::string>{"first Other"}));

    // A delegate that is gone leaves the body, and the next one hears in its place.
    object->ReleaseComponents();
    IEntity* fresh = MakeObject();
    RigidBody* freshBody = AddBoxBody(fresh, 1.0f, 1.0f);
    // These two are never attached to the object, so the test owns them and must delete both
    // itself.
    auto* leaving = new ContactListener(30, fresh, log, "leaving");
    auto* staying = new ContactListener(31, fresh, log, "staying");
    leaving->Initialize();
    staying->Initialize();
    // The second listener registered while this one held the place, yet it takes over without
    // being initialised again.
    delete leaving;
    freshBody->OnCollision(other);
    EXPECT_EQ(log, (std::vector<std::string>{"first Other", "staying Other"}));
    delete staying;
}

TEST_F(RigidBodyTest, DestroyedBodiesAndCollidersLeaveTheRegistriesInOrder) {
    std::vector<IEntity*> owners;
    std::vector<RigidBody*> bodies;
    std::vector<AABB*> boxes;
    for (int i = 0; i < 3; ++i) {
        owners.push_back(MakeObject());
        boxes.push_back(AddBoxCollider(owners.back(), 1.0f, 1.0f));
        bodies.push_back(AddBoxBody(owners.back(), 1.0f, 1.0f));
    }
    // Destroys the middle object's body and collider, so bodies[1] and boxes[1] dangle from here
    // on. The survivors must keep their creation order, and the bodies' inner collider copies do
    // not appear among the primitives.
    owners[1]->ReleaseComponents();
    EXPECT_EQ(physics->GetBodies(), (std::vector<RigidBody*>{bodies[0], bodies[2]}));
    EXPECT_EQ(physics->GetPrimitives(), (std::vector<Primitive*>{boxes[0], boxes[2]}));
}

TEST_F(RigidBodyTest, UpdateMovesTheOwnerToTheBodyExceptInDepth) {
    IEntity* object = MakeObject({1.0f, 2.0f, 5.0f});
    RigidBody* body = AddBoxBody(object, 1.0f, 1.0f);
    // Position is set directly, so only Update can carry it to the transform; depth stays 5
    // because the body has just two coordinates.
    body->Position = {7.0f, -3.0f};
    body->Update(FrameTime);
    const Vec3& translation = object->GetTransform()->Translation;
    EXPECT_EQ(translation.x, 7.0f);
    EXPECT_EQ(translation.y, -3.0f);
    EXPECT_EQ(translation.z, 5.0f);
}

}  // namespace
