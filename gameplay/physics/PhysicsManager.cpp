#include "gameplay/physics/PhysicsManager.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/data/Settings.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/physics/OverlapTests.hpp"
#include "gameplay/physics/Primitive.hpp"
#include "gameplay/physics/RigidBody.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

PhysicsManager* PhysicsManager::Instance = nullptr;

namespace {

// Each step applies the contact impulses this many times, with no early exit.
constexpr int ImpulseIterations = 10;

template <class T>
void RemoveFirst(std::vector<T*>& entries, T* entry) {
    const auto found = std::find(entries.begin(), entries.end(), entry);
    if (found != entries.end()) {
        entries.erase(found);
    }
}

bool OwnerHas(const RigidBody& body, int slot) {
    const IEntity* owner = body.GetOwner();
    return owner != nullptr && owner->GetComponent(slot) != nullptr;
}

// Two player-controlled objects never push each other, and neither do two animated parts of a
// burst body: they fly off together and settle where they fall, rather than being driven apart
// and into the ground by their overlapping boxes.
bool MayPush(const RigidBody& a, const RigidBody& b) {
    return !(OwnerHas(a, ComponentType::PlayerController) && OwnerHas(b, ComponentType::PlayerController)) &&
           !(OwnerHas(a, ComponentType::FlashAnimator) && OwnerHas(b, ComponentType::FlashAnimator));
}

// Tells the owner's rigid body, when it has one, that other's collider overlaps its own; true
// when anyone heard it.
bool Notify(IEntity& owner, IEntity& other) {
    auto* body = static_cast<RigidBody*>(owner.GetComponent(ComponentType::RigidBody));
    return body != nullptr && body->OnCollision(&other);
}

// A pass over many bodies or colliders reads a few fields of objects scattered over the heap;
// once those no longer fit the cache, every object would wait for memory in turn. The pass asks
// for the object it will reach 2 x LookAhead places later, and for what the object LookAhead
// places later points to, whose address that first request has brought in: the waits overlap.
constexpr size_t LookAhead = 8;

void Prefetch(const void* address) { __builtin_prefetch(address); }

// Calls visit on every object of the list in order; ahead of it, own(object) prefetches the
// object's fields and pointed(object) the objects it points to.
template <class T, class Own, class Pointed, class Visit>
void VisitPrefetching(const std::vector<T*>& objects, Own own, Pointed pointed, Visit visit) {
    const size_t count = objects.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 2 * LookAhead < count) {
            own(objects[i + 2 * LookAhead]);
        }
        if (i + LookAhead < count) {
            pointed(objects[i + LookAhead]);
        }
        visit(objects[i]);
    }
}

// What each pass over the bodies reads of a body, and of the objects it points to.
void PrefetchBodyBox(const RigidBody* body) {
    Prefetch(&body->enabled);  // beside the position
    Prefetch(&body->Static);   // beside the collider's reach
}

void PrefetchBodyMotion(const RigidBody* body) {
    Prefetch(&body->Position);
    Prefetch(&body->Static);
}

void PrefetchNothing(const RigidBody*) {}

// Indexed by kind(first) x 2 + kind(second), circle 0 and box 1.
int PairIndex(const Primitive& first, const Primitive& second) { return first.Kind * 2 + second.Kind; }

bool Overlap(const Primitive& first, Vec3 firstPosition, const Primitive& second, Vec3 secondPosition) {
    switch (PairIndex(first, second)) {
    case CircleShape * 2 + CircleShape: return OverlapCircleCircle(first, firstPosition, second, secondPosition);
    case CircleShape * 2 + BoxShape: return OverlapCircleAABB(first, firstPosition, second, secondPosition);
    case BoxShape * 2 + CircleShape: return OverlapAABBCircle(first, firstPosition, second, secondPosition);
    default: return OverlapAABBAABB(first, firstPosition, second, secondPosition);
    }
}

// Only box pairs notify anyone; the others leave a diagnostic word on standard output.
constexpr const char* OverlapWords[] = {"Circle", "Circle to AABB", "AABB to Circle", nullptr};

// Where the trigger pass meets a collider: at its owner's world translation, as far as its size
// reaches whatever its sign. A missing or disabled collider takes part in no pair.
BroadPhaseBox TriggerBoxOf(const Primitive* primitive) {
    if (primitive == nullptr || !primitive->enabled) {
        return {};
    }
    const Vec3& position = primitive->transform->WorldTranslation;
    const bool box = primitive->Kind == BoxShape;
    return {position.x, position.y, std::fabs(box ? primitive->HalfWidth : primitive->Radius), std::fabs(box ? primitive->HalfHeight : primitive->Radius), true};
}

bool SameBox(const BroadPhaseBox& left, const BroadPhaseBox& right) {
    return left.included == right.included && left.x == right.x && left.y == right.y && left.reachX == right.reachX && left.reachY == right.reachY;
}

// Where contact detection meets a body. Pairs whose centres lie further apart on an axis than
// the sum of their reaches are left out; the margin keeps every pair whose generator could still
// find a contact after rounding, whatever the sign of the sizes.
BroadPhaseBox BodyBoxOf(const RigidBody* body) {
    constexpr float Margin = 1.0f + 1.0f / 1024.0f;
    constexpr float Slack = 1.0f / 1024.0f;
    if (body == nullptr || body->GetCollider() == nullptr || !body->enabled) {
        return {};
    }
    const Vec2 reach = body->GetColliderReach();
    return {body->Position.x, body->Position.y, reach.x * Margin + Slack, reach.y * Margin + Slack, true};
}

}  // namespace

PhysicsManager::PhysicsManager() : ISystem("Physics", PhysicsSystemId) {
    if (GlobalSettings != nullptr) {
        float* caption = nullptr;
        GlobalSettings->GetFloat("___ PHYSICS SETTINGS ___", caption);
        GlobalSettings->GetFloat("Gravity", gravity);
    }
}

PhysicsManager::~PhysicsManager() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool PhysicsManager::Initialize() { return true; }

void PhysicsManager::Update(float dt) { Step(dt); }

void PhysicsManager::Shutdown() {
    bodies.clear();
    primitives.clear();
    ++primitiveListChanges;
}

void PhysicsManager::RemoveBody(RigidBody* body) { RemoveFirst(bodies, body); }

bool PhysicsManager::IsRoomFor(const RigidBody& body, Vec2 centre, Vec2 halfSize) const {
    return std::none_of(bodies.begin(), bodies.end(), [&](const RigidBody* other) {
        // Contact resolution pushes apart the bodies it meets, but for ghosts and two static ones.
        if (other == &body || !other->enabled || other->GetCollider() == nullptr || body.Ghost || other->Ghost || (body.Static && other->Static) ||
            !MayPush(body, *other)) {
            return false;
        }
        const Vec2 reach = other->GetColliderReach();
        return std::fabs(other->Position.x - centre.x) < halfSize.x + reach.x && std::fabs(other->Position.y - centre.y) < halfSize.y + reach.y;
    });
}

void PhysicsManager::RemovePrimitive(Primitive* primitive) {
    if (checkingTriggers) {
        const auto found = std::find(primitives.begin(), primitives.end(), primitive);
        if (found != primitives.end()) {
            *found = nullptr;
            primitivesLeftDuringPass = true;
        }
    } else {
        RemoveFirst(primitives, primitive);
    }
    ++primitiveListChanges;
}

void PhysicsManager::Step(float dt) {
    CheckTriggers();
    contacts.clear();
    contactBodies.clear();
    // Contact detection reads no velocity, so the first half step of velocity shares the pass
    // that takes the bodies' boxes.
    TakeBodyBoxes([this, dt](RigidBody& body) {
        if (!body.Static) {
            HalfStepVelocity(body, dt);
        }
    });
    DetectContactsOfBoxes();
    for (int iteration = 0; iteration < ImpulseIterations; ++iteration) {
        for (ContactManifold& contact : contacts) {
            contact.ApplyImpulse();
        }
    }
    // Positional correction reads no force, so the forces are cleared here. The pass also notes
    // where each owner goes, so that placing the owners reads no body again.
    placements.clear();
    VisitPrefetching(bodies, PrefetchBodyMotion, PrefetchNothing, [this, dt](RigidBody* body) {
        if (!body->Static) {
            body->Position += body->Velocity * dt;
            body->Orientation += body->AngularVelocity * dt;
            HalfStepVelocity(*body, dt);
        }
        body->Force = {};
        placements.push_back({body->transform, body->Position});
    });
    for (ContactManifold& contact : contacts) {
        contact.PositionalCorrection();
    }
    // Only the bodies of contacts have moved since.
    for (const BroadPhase::Pair& pair : contactBodies) {
        placements[pair.first].position = bodies[pair.first]->Position;
        placements[pair.second].position = bodies[pair.second]->Position;
    }
    PlaceOwners();
}

void PhysicsManager::PlaceOwners() {
    // What RigidBody::Update does for each body, in list order.
    const size_t count = placements.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + LookAhead < count) {
            Prefetch(&placements[i + LookAhead].transform->Translation);
        }
        placements[i].transform->SetTranslationXY(placements[i].position.x, placements[i].position.y);
    }
}

void PhysicsManager::HalfStepVelocity(RigidBody& body, float dt) const {
    Vec2 acceleration = body.Force * body.InverseMass;
    if (body.UsesGravity) {
        acceleration.y += GetGravity();
    }
    body.Velocity += acceleration * (dt * 0.5f);
}

void PhysicsManager::CheckTriggers() {
    checkingTriggers = true;
    CheckTriggerPairs();
    checkingTriggers = false;
    if (primitivesLeftDuringPass) {
        primitivesLeftDuringPass = false;
        std::erase(primitives, nullptr);
    }
}

void PhysicsManager::CheckTriggerPairs() {
    if (!usesBroadPhase) {
        CheckTriggerPairsFrom(0, 1);
        return;
    }
    TakeTriggerBoxes();
    for (const BroadPhase::Pair& pair : triggerPhase.FindPairs(triggerBoxes)) {
        // A listener may move, resize, switch off, add or remove colliders; once it has, the
        // pairs found before may be wrong, and the rest of the pass tests every pair.
        if (TestTriggerPair(pair.first, pair.second) && !TriggerBoxesHold()) {
            CheckTriggerPairsFrom(pair.first, pair.second + 1);
            return;
        }
    }
}

void PhysicsManager::CheckTriggerPairsFrom(size_t first, size_t second) {
    // Indexes and sizes are read anew on every pass: a listener may register new colliders.
    for (size_t i = first; i < primitives.size(); ++i) {
        for (size_t j = i == first ? second : i + 1; j < primitives.size(); ++j) {
            TestTriggerPair(i, j);
        }
    }
}

bool PhysicsManager::TestTriggerPair(size_t first, size_t second) {
    Primitive* firstCollider = primitives[first];
    Primitive* secondCollider = primitives[second];
    if (firstCollider == nullptr || secondCollider == nullptr || !firstCollider->enabled || !secondCollider->enabled ||
        !(firstCollider->Active || secondCollider->Active)) {
        return false;
    }
    // An attached collider caches its owner's transform when it registers.
    if (!Overlap(*firstCollider, firstCollider->transform->WorldTranslation, *secondCollider, secondCollider->transform->WorldTranslation)) {
        return false;
    }
    if (const char* word = OverlapWords[PairIndex(*firstCollider, *secondCollider)]) {
        std::fputs(word, stdout);
        return false;
    }
    // The owners outlive the pass (objects are destroyed at the end of the frame); the
    // colliders may not, and one deleted or released by the first owner's listeners has left
    // a null entry behind.
    IEntity& firstOwner = *firstCollider->GetOwner();
    IEntity& secondOwner = *secondCollider->GetOwner();
    const bool firstHeard = Notify(firstOwner, secondOwner);
    const bool secondHeard = primitives[second] == secondCollider && Notify(secondOwner, firstOwner);
    return firstHeard || secondHeard;
}

void PhysicsManager::TakeTriggerBoxes() {
    triggerListChanges = primitiveListChanges;
    triggerBoxes.clear();
    const auto prefetchCollider = [](const Primitive* primitive) {
        if (primitive != nullptr) {
            Prefetch(&primitive->enabled);  // beside the transform and the sizes
        }
    };
    const auto prefetchTransform = [](const Primitive* primitive) {
        if (primitive != nullptr && primitive->transform != nullptr) {
            Prefetch(&primitive->transform->WorldTranslation);
        }
    };
    VisitPrefetching(primitives, prefetchCollider, prefetchTransform, [this](const Primitive* primitive) { triggerBoxes.push_back(TriggerBoxOf(primitive)); });
}

bool PhysicsManager::TriggerBoxesHold() const {
    if (primitiveListChanges != triggerListChanges) {
        return false;
    }
    for (size_t i = 0; i < primitives.size(); ++i) {
        if (!SameBox(TriggerBoxOf(primitives[i]), triggerBoxes[i])) {
            return false;
        }
    }
    return true;
}

void PhysicsManager::DetectContacts() {
    TakeBodyBoxes([](RigidBody&) {});
    DetectContactsOfBoxes();
}

template <class Visit>
void PhysicsManager::TakeBodyBoxes(Visit visit) {
    bodyBoxes.clear();
    VisitPrefetching(bodies, PrefetchBodyBox, PrefetchNothing, [this, &visit](RigidBody* body) {
        bodyBoxes.push_back(BodyBoxOf(body));
        visit(*body);
    });
}

void PhysicsManager::DetectContactsOfBoxes() {
    if (!usesBroadPhase) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            for (size_t j = i + 1; j < bodies.size(); ++j) {
                DetectContact(i, j);
            }
        }
        return;
    }
    for (const BroadPhase::Pair& pair : contactPhase.FindPairs(bodyBoxes)) {
        DetectContact(pair.first, pair.second);
    }
}

void PhysicsManager::DetectContact(size_t first, size_t second) {
    const BroadPhaseBox& a = bodyBoxes[first];
    const BroadPhaseBox& b = bodyBoxes[second];
    RigidBody* bodyA = bodies[first];
    RigidBody* bodyB = bodies[second];
    // Two static bodies never meet.
    if (!a.included || !b.included || (bodyA->Static && bodyB->Static) || std::fabs(a.x - b.x) > a.reachX + b.reachX ||
        std::fabs(a.y - b.y) > a.reachY + b.reachY || !MayPush(*bodyA, *bodyB)) {
        return;
    }
    ContactManifold contact(bodyA, bodyB);
    contact.Solve();
    if (contact.contactCount != 0) {
        contacts.push_back(contact);
        contactBodies.push_back({static_cast<uint32_t>(first), static_cast<uint32_t>(second)});
    }
}
