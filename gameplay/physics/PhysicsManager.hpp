#pragma once

#include "engine/app/ISystem.hpp"
#include "gameplay/physics/ContactManifold.hpp"

#include <vector>

class Primitive;
class RigidBody;

// The engine system "Physics": moves the rigid bodies and makes them collide, in the plane. Each
// step runs a trigger pass over the colliders attached to objects, finds and resolves contacts
// between bodies, integrates them with gravity and writes their positions back into their
// transforms. Bodies and colliders register themselves from their Initialize to their
// destructor; the system owns neither.
class PhysicsManager : public ISystem {
public:
    // The one physics system, set by the engine while it exists.
    static PhysicsManager* Instance;

    // Takes the setting "Gravity" from the settings store, when there is one.
    PhysicsManager();
    ~PhysicsManager() override;

    bool Initialize() override;
    // One step of dt seconds.
    void Update(float dt) override;
    // Forgets every body and collider; runs at the end of every level, after its objects are gone.
    void Shutdown() override;

    // The trigger pass; contact detection; half a step of velocity; ten impulse iterations over
    // the contacts; positions, orientations and the second half step of velocity; positional
    // correction; cleared forces; and the owners' transforms moved to their bodies. Static
    // bodies are never integrated.
    void Step(float dt);
    // Tells the bodies of every pair of overlapping box colliders about each other.
    void CheckTriggers();
    // Rebuilds the contact list from every pair of touching bodies.
    void DetectContacts();

    void AddBody(RigidBody* body) { bodies.push_back(body); }
    // Removes the first entry of body, keeping the order of the others; nothing when absent.
    void RemoveBody(RigidBody* body);
    void AddPrimitive(Primitive* primitive) { primitives.push_back(primitive); }
    void RemovePrimitive(Primitive* primitive);

    const std::vector<RigidBody*>& GetBodies() const { return bodies; }
    const std::vector<Primitive*>& GetPrimitives() const { return primitives; }
    const std::vector<ContactManifold>& GetContacts() const { return contacts; }
    // Acceleration along y in units per second squared, read from the settings store at every
    // use; 0 when the store has no "Gravity".
    float GetGravity() const { return gravity != nullptr ? *gravity : 0.0f; }

private:
    // What contact detection needs to know of a body, gathered once per step into one compact
    // array so that the pair loop reads memory in order and leaves out pairs that cannot touch
    // before their contact generator runs.
    struct BodyBounds {
        float x;
        float y;
        float reachX;  // from the centre to the shape's edge, with a margin for rounding
        float reachY;
        bool takesPart;  // enabled, with a shape
        bool isStatic;
        bool isPlayer;  // the owner has a player controller
    };

    static BodyBounds BoundsOf(const RigidBody* body);
    // Half a step of velocity from the body's force and gravity.
    void HalfStepVelocity(RigidBody& body, float dt) const;

    std::vector<RigidBody*> bodies;          // in registration order
    std::vector<ContactManifold> contacts;   // rebuilt every step; keeps its storage
    std::vector<Primitive*> primitives;      // attached colliders, in registration order
    float* gravity = nullptr;                // the settings store's value
    std::vector<BodyBounds> bounds;          // by body index; rebuilt by every detection
};
