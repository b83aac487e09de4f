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

bool HasPlayerController(const RigidBody& body) {
    const IEntity* owner = body.GetOwner();
    return owner != nullptr && owner->GetComponent(ComponentType::PlayerController) != nullptr;
}

// Tells the owner's rigid body, when it has one, that other's collider overlaps its own.
void Notify(IEntity& owner, IEntity& other) {
    if (auto* body = static_cast<RigidBody*>(owner.GetComponent(ComponentType::RigidBody))) {
        body->OnCollision(&other);
    }
}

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

void TestTriggerPair(Primitive& first, Primitive& second) {
    // An attached collider caches its owner's transform when it registers.
    if (!Overlap(first, first.transform->WorldTranslation, second, second.transform->WorldTranslation)) {
        return;
    }
    if (const char* word = OverlapWords[PairIndex(first, second)]) {
        std::fputs(word, stdout);
        return;
    }
    Notify(*first.GetOwner(), *second.GetOwner());
    Notify(*second.GetOwner(), *first.GetOwner());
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
}

void PhysicsManager::RemoveBody(RigidBody* body) { RemoveFirst(bodies, body); }

void PhysicsManager::RemovePrimitive(Primitive* primitive) { RemoveFirst(primitives, primitive); }

void PhysicsManager::Step(float dt) {
    CheckTriggers();
    contacts.clear();
    DetectContacts();
    for (RigidBody* body : bodies) {
        if (!body->Static) {
            HalfStepVelocity(*body, dt);
        }
    }
    for (int iteration = 0; iteration < ImpulseIterations; ++iteration) {
        for (ContactManifold& contact : contacts) {
            contact.ApplyImpulse();
        }
    }
    for (RigidBody* body : bodies) {
        if (body->Static) {
            continue;
        }
        body->Position += body->Velocity * dt;
        body->Orientation += body->AngularVelocity * dt;
        HalfStepVelocity(*body, dt);
    }
    for (ContactManifold& contact : contacts) {
        contact.PositionalCorrection();
    }
    for (RigidBody* body : bodies) {
        body->Force = {};
    }
    for (RigidBody* body : bodies) {
        body->Update(dt);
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
    // Indexes and sizes are read anew on every pass: a callback may register new colliders.
    for (size_t i = 0; i < primitives.size(); ++i) {
        for (size_t j = i + 1; j < primitives.size(); ++j) {
            Primitive* first = primitives[i];
            Primitive* second = primitives[j];
            if (first == nullptr || second == nullptr || !first->enabled || !second->enabled || !(first->Active || second->Active)) {
                continue;
            }
            TestTriggerPair(*first, *second);
        }
    }
}

PhysicsManager::BodyBounds PhysicsManager::BoundsOf(const RigidBody* body) {
    // A pair is left out only when its centres are further apart on an axis than the sum of
    // their reaches; the margin keeps every pair whose generator could still find a contact
    // after rounding, whatever the sign of the sizes.
    constexpr float Margin = 1.0f + 1.0f / 1024.0f;
    constexpr float Slack = 1.0f / 1024.0f;
    const Primitive* shape = body != nullptr ? body->GetCollider() : nullptr;
    if (shape == nullptr || !body->enabled) {
        return {0.0f, 0.0f, 0.0f, 0.0f, false, false, false};
    }
    const bool box = shape->Kind == BoxShape;
    const float reachX = std::fabs(box ? shape->HalfWidth : shape->Radius) * Margin + Slack;
    const float reachY = std::fabs(box ? shape->HalfHeight : shape->Radius) * Margin + Slack;
    return {body->Position.x, body->Position.y, reachX, reachY, true, body->Static, HasPlayerController(*body)};
}

void PhysicsManager::DetectContacts() {
    bounds.clear();
    for (const RigidBody* body : bodies) {
        bounds.push_back(BoundsOf(body));
    }
    for (size_t i = 0; i < bounds.size(); ++i) {
        const BodyBounds& a = bounds[i];
        if (!a.takesPart) {
            continue;
        }
        for (size_t j = i + 1; j < bounds.size(); ++j) {
            const BodyBounds& b = bounds[j];
            // Two player-controlled objects never push each other.
            if (!b.takesPart || (a.isStatic && b.isStatic) || (a.isPlayer && b.isPlayer) || std::fabs(a.x - b.x) > a.reachX + b.reachX ||
                std::fabs(a.y - b.y) > a.reachY + b.reachY) {
                continue;
            }
            ContactManifold contact(bodies[i], bodies[j]);
            contact.Solve();
            if (contact.contactCount != 0) {
                contacts.push_back(contact);
            }
        }
    }
}
