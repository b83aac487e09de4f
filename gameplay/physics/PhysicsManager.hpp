#pragma once

#include "engine/app/ISystem.hpp"
#include "engine/objects/Vec2.hpp"
#include "gameplay/physics/BroadPhase.hpp"
#include "gameplay/physics/ContactManifold.hpp"

#include <cstdint>
#include <vector>

class Primitive;
class RigidBody;
class Transform;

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
    // Tells the bodies of every pair of overlapping box colliders about each other, pair by pair
    // in list order.
    void CheckTriggers();
    // Rebuilds the contact list from every pair of touching bodies, in list order.
    void DetectContacts();
    // Whether both passes test only the pairs that the broad phase finds (the default) or every
    // pair. Either way they meet the same pairs in the same order, so every result is the same.
    void SetBroadPhase(bool on) { usesBroadPhase = on; }

    void AddBody(RigidBody* body) { bodies.push_back(body); }
    // Removes the first entry of body, keeping the order of the others; nothing when absent.
    void RemoveBody(RigidBody* body);
    void AddPrimitive(Primitive* primitive) {
        primitives.push_back(primitive);
        ++primitiveListChanges;
    }
    // Removes the first entry of primitive, keeping the order of the others; nothing when
    // absent. During the trigger pass the entry only becomes null, so that the pass walks the
    // same indexes; the pass drops such entries when it ends.
    void RemovePrimitive(Primitive* primitive);

    // Whether the body, with a box of the half sizes around the centre, would overlap no other
    // body that contact resolution pushes it against.
    bool IsRoomFor(const RigidBody& body, Vec2 centre, Vec2 halfSize) const;

    const std::vector<RigidBody*>& GetBodies() const { return bodies; }
    const std::vector<Primitive*>& GetPrimitives() const { return primitives; }
    const std::vector<ContactManifold>& GetContacts() const { return contacts; }
    // Acceleration along y in units per second squared, read from the settings store at every
    // use; 0 when the store has no "Gravity".
    float GetGravity() const { return gravity != nullptr ? *gravity : 0.0f; }

private:
    // Half a step of velocity from the body's force and gravity.
    void HalfStepVelocity(RigidBody& body, float dt) const;
    // The trigger pass over the pairs that the broad phase finds, or over every pair.
    void CheckTriggerPairs();
    // The trigger pass over every pair from (first, second) on, in list order.
    void CheckTriggerPairsFrom(size_t first, size_t second);
    // Tests the pair of colliders at the two indexes and tells both owners' bodies when their
    // boxes overlap; true when a listener heard of it. The second owner is told only while its
    // collider still takes part once the first owner's listeners have run.
    bool TestTriggerPair(size_t first, size_t second);
    // Fills triggerBoxes from the colliders as they are now.
    void TakeTriggerBoxes();
    // Whether the list of colliders has not changed since triggerBoxes were taken, and the
    // colliders are still where and as large as they say.
    bool TriggerBoxesHold() const;
    // Fills bodyBoxes from the bodies as they are now, calling visit on each body in list order.
    template <class Visit>
    void TakeBodyBoxes(Visit visit);
    // Rebuilds the contact list from the pairs of bodyBoxes.
    void DetectContactsOfBoxes();
    // Adds the contact of two bodies when their generator finds one.
    void DetectContact(size_t first, size_t second);
    // Moves every body's owner to the body's position, from placements.
    void PlaceOwners();

    // Where a body's owner goes at the end of a step: its transform, and the body's position.
    struct Placement {
        Transform* transform;
        Vec2 position;
    };

    std::vector<RigidBody*> bodies;          // in registration order
    std::vector<ContactManifold> contacts;   // rebuilt every step; keeps its storage
    std::vector<BroadPhase::Pair> contactBodies;  // each contact's bodies by index, as detected
    std::vector<Placement> placements;       // by body index, rebuilt every step
    std::vector<Primitive*> primitives;      // attached colliders, in registration order
    uint64_t primitiveListChanges = 0;       // counts the calls that may change primitives
    // Set while the trigger pass runs, whose listeners may delete or release colliders; then
    // whether one of them left a null entry in primitives.
    bool checkingTriggers = false;
    bool primitivesLeftDuringPass = false;
    float* gravity = nullptr;                // the settings store's value
    bool usesBroadPhase = true;
    // The bodies' boxes by body index, and the colliders' boxes by collider index as the trigger
    // pass found them, with primitiveListChanges then; rebuilt by every pass.
    std::vector<BroadPhaseBox> bodyBoxes;
    std::vector<BroadPhaseBox> triggerBoxes;
    uint64_t triggerListChanges = 0;
    BroadPhase triggerPhase;
    BroadPhase contactPhase;
};
