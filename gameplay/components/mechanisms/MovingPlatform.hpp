#pragma once

#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec2.hpp"
#include "gameplay/physics/CollisionDelegate.hpp"

#include <cstdint>

class RigidBody;
class SwitchComponent;

// Component type 25: a platform that its switch drives. While the switch is off it stands
// still (its body made static); while it is on it moves by its body's velocity in the way of
// its mode. A horizontal pacer stands still for a quarter of a second at each end; a vertical
// pacer turns its switch off at each end and waits there until something turns it on again.
class MovingPlatform : public IComponent, public CollisionDelegate {
public:
    enum Mode : int32_t {
        MoveLeft = 0,
        MoveRight = 1,  // the level loader's default
        MoveUp = 2,
        MoveDown = 3,
        PaceHorizontal = 4,  // over range to the right of home
        PaceVertical = 5,    // over range above home, or below it when it starts at the top
    };

    static constexpr float TurnPause = 0.25f;

    // The level loader's defaults: mode 1, range 6, speed 4.
    explicit MovingPlatform(IEntity* owner);
    MovingPlatform(IEntity* owner, int mode, float range, float speed);

    // Takes the owner's body (slot 9) and switch (slot 23); without either, sends a debug text
    // and fails. Home is the owner's translation now.
    bool Initialize() override;
    void Update(float dt) override;

    void SetMode(int newMode) { mode = newMode; }
    void SetRange(float newRange) { range = newRange; }
    int GetMode() const { return mode; }
    float GetRange() const { return range; }
    float GetSpeed() const { return speed; }

    // A vertical pacer that starts at its upper end.
    bool startAtTop = false;

private:
    void PaceSideways(Vec2& velocity);
    void PaceUpAndDown(Vec2& velocity);
    // Stops at the upper or lower end of a vertical pace and waits for the switch.
    void TurnVertically(Vec2& velocity, bool atTop);

    bool canTurnNear = false;
    bool canTurnFar = true;
    bool canTurnTop = true;
    bool canTurnBottom = false;
    bool reversedVertical = false;
    float pause = 0.0f;  // seconds left standing at the end of a horizontal pace
    RigidBody* rigidBody = nullptr;
    int32_t mode;
    float speed;
    float range;
    float homeX = 0.0f;
    float homeY = 0.0f;
    SwitchComponent* switchComponent = nullptr;
};
