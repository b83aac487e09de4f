#pragma once

#include "engine/objects/ComponentRef.hpp"
#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec4.hpp"
#include "gameplay/physics/CollisionDelegate.hpp"

#include <cstdint>

class FlashAnimator;
class RigidBody;
class SpriteRenderer;
class TileMapCollision;

// Component type 45: the runner's detachable head once it is out. It hops along to the right by
// itself (its pad or keys make the hops shorter or longer), makes one jet boost and one dash per
// flight, and docks onto a free runner body it touches, handing that body its controller. While
// it is out it is its controller's character: Start opens and closes the pause menu, Back makes
// its player leave. It is destroyed when it falls below the level.
class HeadController : public IComponent, public CollisionDelegate {
public:
    // The class's script type, defined with its binding.
    Mivra::BoundType* GetDerivedType() const override;

    enum HeadState : int32_t {
        Idle = 0,
        Crouch = 1,    // about to hop
        HopUp = 2,
        HopDown = 3,
        Recovery = 4,  // just landed
        Thrown = 5,    // flying after a throw until it lands
        Docked = 6,    // back on a body; the head does nothing
        InTube = 7,    // swallowed by a tube end; the head does nothing
    };

    // A hop's crouch grows by the frame time up to about a third of a second.
    static constexpr float MaxCrouchTime = 0.334f;

    // Both become the owner's head shortcut (a head without owner, which only a script makes,
    // has none). The level loader gives the controller number of the pad that steers the head;
    // its first Start press is then swallowed.
    explicit HeadController(IEntity* owner);
    HeadController(IEntity* owner, int controllerNumber);
    // Queues the owner's children for destruction and stops being the owner's head, when the
    // owner still lives.
    ~HeadController() override;

    // Caches the owner's tile collision, renderer and body and the animator of its first child,
    // gives the tile collision the head's small probe, joins the body's delegates and looks up
    // the head's settings; true. False, doing nothing, for a head whose owner is gone or was
    // never given.
    bool Initialize() override;
    void Update(float dt) override;
    // Docks onto a free runner body.
    void OnCollision(IEntity* other) override;

    // The thrown head flies until it lands; the runner calls it when it throws the head.
    void Throw();
    void SetState(int newState) { state = newState; }
    int GetState() const { return state; }
    int GetControllerNumber() const { return controllerNumber; }
    void SetControllerNumber(int number) { controllerNumber = number; }
    int GetDashCount() const { return dashCount; }
    bool IsDashing() const { return dashing; }
    bool IsAutoHopping() const { return autoHop; }
    float GetJetFuel() const { return jetFuel; }
    // The head's renderer and body, which scripts know as "HeadSprite" and "HeadBody", and may
    // take from another object: each reads null once it is gone. Initialize replaces what the
    // setters stored.
    SpriteRenderer* GetHeadSprite() const;
    RigidBody* GetHeadBody() const;
    void SetHeadSprite(SpriteRenderer* sprite);
    void SetHeadBody(RigidBody* body);
    // The animator that the head's states play on, found by Initialize on the first child; null
    // once that child is gone.
    FlashAnimator* GetAnimator() const;

    // The colour a runner body fades to when a head of the pad docks onto it.
    static Vec4 ControllerColour(int controllerNumber);

private:
    // What the settings read until Initialize looks them up.
    static constexpr float NoSetting = 0.0f;

    void EnterState(int newState);
    // Plays the animation once, as the state is entered.
    void PlayOnEntry(const char* animation);
    void HandleStart();
    void Leave();
    void Dash(float dt);
    void Steer();
    void RunState(float dt);
    void RunCrouch(float dt);
    void RunRecovery();
    // The hop's speed ahead: longer with the pad or keys pushed right, shorter pushed left.
    float HopSpeed(bool withLengthModifier) const;
    // The one boost of a flight, on A or Up.
    void Jet();
    void Dock(IEntity& body);

    // Held, pressed (down now, not before) and released, on the head's pad or the keyboard.
    bool ButtonHeld(int button) const;
    bool ButtonPressed(int button) const;
    bool ButtonReleased(int button) const;
    bool KeyHeld(int key) const;
    bool KeyPressed(int key) const;
    bool KeyReleased(int key) const;

    int controllerNumber;
    TileMapCollision* tileMapCollision = nullptr;
    ComponentRef<SpriteRenderer> spriteRenderer;
    ComponentRef<RigidBody> rigidBody;
    ComponentRef<FlashAnimator> animator;  // on the owner's first child
    float crouchTime = 0.0f;            // seconds in Crouch, or the auto-hop power
    const float* jumpVelocity = &NoSetting;
    const float* maxDownVelocity = &NoSetting;
    const float* moveSpeed = &NoSetting;
    float moveInput = 0.0f;  // steering in [-1, 1]
    int32_t state = Idle;
    bool ignoreStart;
    bool stateEntered = false;  // the current state has just been entered
    bool dashing = false;
    float dashTimer = 0.0f;
    const float* dashTime = &NoSetting;
    const float* dashSpeed = &NoSetting;
    const float* dashChargeTime = &NoSetting;  // the dash holds the head still this long first
    float dashChargeTimer = 0.0f;
    int32_t dashCount = 0;  // dashes since the last landing
    bool autoHop = false;   // the head hops by itself
    const float* autoHopHeightModifier = &NoSetting;
    const float* autoHopLengthModifier = &NoSetting;
    const float* autoHopJumpPower = &NoSetting;  // the crouch time of a hop the head makes by itself
    float jetFuel = 1.0f;           // 1 until the jet is used; restored on landing
};
