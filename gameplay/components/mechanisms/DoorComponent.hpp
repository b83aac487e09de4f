#pragma once

#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec3.hpp"
#include "gameplay/physics/CollisionDelegate.hpp"

class RigidBody;
class SwitchComponent;

// Component type 26: a door that rises when something touches it and sinks back. A touch turns
// its switch on, unless it is locked or already open; while the switch is on the door rises at 4
// units/s until it stands 7.5 units above where it was made, then turns the switch off and sinks
// at 3 units/s back to its start, where it can be opened again. Another component may turn the
// switch on, locked or not.
class DoorComponent : public IComponent, public CollisionDelegate {
public:
    static constexpr float RiseHeight = 7.5f;
    static constexpr float RiseSpeed = 4.0f;
    static constexpr float SinkSpeed = 3.0f;

    // The start position is the owner's translation now.
    explicit DoorComponent(IEntity* owner);

    // Takes the owner's switch (slot 23) and body (slot 9) and joins the body's delegates; false
    // unless both exist.
    bool Initialize() override;
    void Update(float dt) override;
    void OnCollision(IEntity* other) override;

    bool IsOpened() const { return opened; }

    // The level loader sets it for the property "Locked" "True".
    bool locked = false;

private:
    // Moves the door and its body up by distance.
    void Raise(float distance);
    void PlaceAt(float y);

    bool opened = false;
    Vec3 startPosition;
    SwitchComponent* switchComponent = nullptr;
    RigidBody* rigidBody = nullptr;
};
