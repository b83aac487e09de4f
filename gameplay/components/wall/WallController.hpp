#pragma once

#include "engine/objects/EntityRef.hpp"
#include "engine/objects/IComponent.hpp"
#include "engine/messages/MessageListener.hpp"
#include "engine/messages/OwnedListener.hpp"
#include "gameplay/components/wall/WallComp.hpp"

#include <array>
#include <cstdint>

class DynamicHand;
class Transform;
class WallController;

// The pilot's pad: moves the wall up and down with the left stick and throws claws with the
// right stick and the right trigger, in the way the setting "Wall Control Type" chooses; Start
// opens the pause menu.
class WallControllerListener : public MessageListener {
public:
    // Control types of "Wall Control Type".
    enum ControlType : int32_t {
        LeftStickAims = 0,     // the trigger throws along the left stick, or straight ahead
        RightStickThrows = 1,  // pushing the right stick throws along it
        RightStickAims = 2,    // the trigger throws along the right stick, or straight ahead
        RightStickFlicks = 3,  // a fresh push of the right stick throws along it
    };

    // Looks up the setting.
    WallControllerListener(IEntity* owner, int controllerNumber);

    void OnMessage(const Message* message) override;

    void SetControllerNumber(int number) { controllerNumber = number; }
    // Takes the owner's transform and the pilot mode it serves.
    void CacheComponents(WallController* wallController);

private:
    IEntity* owner;
    Transform* transform = nullptr;
    int controllerNumber;
    WallController* controller = nullptr;
    const int32_t* controlType;
};

// The pilot mode of the wall, in slot 43 of the wall object: for 8 s a player whose head the
// wall took flies the wall (which advances at 5 units/s meanwhile) with its own 90 smaller
// claws; then the pilot is thrown out and the wall runs on. Its type id is 14 and its slot 43.
class WallController : public IComponent {
public:
    static constexpr float PilotTime = 8.0f;
    static constexpr float PilotSpeed = 5.0f;
    // Claws are thrown this far.
    static constexpr float ThrowDistance = 20.0f;

    WallController(IEntity* owner, int controllerNumber);

    // Registers the listener for pad messages, takes the wall (slot 18) and makes the 90 claws;
    // true.
    bool Initialize() override;
    void Update(float dt) override;
    // Forgets the claws; the level releases their objects.
    void Release() override;

    // The player of the pad takes over the wall.
    void TakePilot(IEntity* pilot, int controllerNumber);
    // Throws the first free claw at the point, unless it lies behind the wall.
    void LaunchClawAt(float x, float y, float z);

    bool IsActive() const { return active; }
    IEntity* GetPilot() const { return pilot.Get(); }
    int GetControllerNumber() const { return controllerNumber; }
    // The claws that live; a destroyed one reads null.
    std::array<DynamicHand*, WallComp::ClawCount> GetClaws() const { return LiveClaws(claws); }

private:
    bool active = false;
    int controllerNumber;
    EntityRef pilot;
    OwnedListener<WallControllerListener> listener;
    float pilotTimer = 0.0f;
    WallComp* wall = nullptr;
    WallClaws claws{};
};
