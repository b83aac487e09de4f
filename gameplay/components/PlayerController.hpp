#pragma once

#include "engine/objects/ComponentRef.hpp"
#include "engine/objects/EntityRef.hpp"
#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec4.hpp"
#include "gameplay/physics/CollisionDelegate.hpp"
#include "script/vm/Handle.hpp"
#include "support/EventData.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class FlashAnimator;
namespace Mivra {
class Function;
}  // namespace Mivra
class LaserBeam;
class ParticleEmitter;
class PlayerControllerListener;
class PlayerKeyboardListener;
class RigidBody;
class SpriteRenderer;
class TileMapCollision;

// Component type 14: the runner. It runs to the right on its own, jumps with a grace time after
// leaving the ground and a height that depends on how long the jump is held, makes one second
// jump in the air, slides, fires pooled laser shots and throws its detachable head. It bursts
// into its parts when it touches a kill zone (and the level restarts 1.5 s later when the player
// was steering it), crashes into a marker tile (3), falls below the level or is seized. Its two
// input listeners turn pad and keyboard messages into calls of the operations below; the physics
// system tells it about contacts. It acts only while it has control, which a docking head gives
// it.
class PlayerController : public IComponent, public CollisionDelegate {
public:
    // The jump states.
    enum JumpState : int32_t {
        Grounded = 0,      // on the ground, or walked off an edge without jumping
        VariableRise = 1,  // holding the jump while the variable jump height is on
        Airborne = 2,      // after a jump
        OnPlatform = 3,    // landed on a moving platform
    };

    static constexpr int32_t LaserPoolSize = 15;

    // Makes the pad listener for controllerNumber and the keyboard listener; the settings are
    // looked up here, so that later changes of a value take effect at once.
    PlayerController(IEntity* owner, int controllerNumber);
    // The listeners leave the dispatcher and are freed; the laser shots forget the player.
    ~PlayerController() override;

    // Registers the listeners, caches the owner's tile collision, body and renderer, joins the
    // body's collision delegates, listens to the camera object's "CanShoot" and "CantShoot"
    // events, makes the fifteen parked laser shots and the fourteen body parts; true.
    bool Initialize() override;
    void Update(float dt) override;
    void OnCollision(IEntity* other) override;

    // The jump button went down: a take-off from the ground (or within the grace time after
    // leaving it), otherwise a second jump while jumps are left.
    void Jump();
    // The jump button came up: a variable jump stops rising at the plain jump velocity.
    void EndVariableJump();
    // Fires a shot along the angle (radians), or horizontally in the facing direction, when
    // shooting is allowed and the cooldown has passed.
    void FireLaser(float angle);
    void FireLaserStraight(bool facingRight);
    // Throws the docked head ahead and gives it control; nothing without a docked head.
    void ThrowHead();
    // Bursts the body into its parts and queues the player for destruction.
    void Explode();
    // A kill zone: the body bursts into its parts at once and what is left of it stays, out of
    // every contact and without control, until the level starts again.
    void Die();
    void ThrowHeadAndExplode();

    // Sets the state on every body part; unless forced, a part playing a locked one-shot
    // animation keeps it. Parts that a script destroyed are left out here and everywhere else.
    void SetAnimationState(const std::string& state, bool lock, bool force);
    // Tweens the tint to colour over 1 s (quadratic in-out) on the player's own action sequence.
    void FadeColorTo(Vec4 colour);
    void AddAnimator(FlashAnimator* animator);
    // Shows every child of the player and every child of those.
    void ShowBody();
    // The docked head shows as the body's own head part: the head object and its children are
    // hidden, the part and its children shown.
    void ShowDockedHead();

    // The first free shot of the pool, which is then lent out; false when all are out.
    bool TakeLaserShot(LaserBeam*& out);
    // The shot's pool entry becomes free again; a shot not in the pool changes nothing.
    void ReturnLaserShot(LaserBeam* shot);
    // A shot that is destroyed leaves the pool for good.
    void ForgetLaserShot(LaserBeam* shot);

    // The slide button is down on the ground: the body slides, half as high as it stands, its
    // feet where they were, probed with the small pattern.
    void Slide();
    // The slide button came up: the body gets up, with the recovery animation, once there is
    // room above it for the whole of it; until then it slides on. A body that does not slide
    // only leaves the small probe pattern.
    void StopSlide();
    // Ends the slide's dust cloud: it stops emitting within 0.1 s, stays where it is, and with
    // deactivate it goes at once.
    void StopSlideDust(bool deactivate);

    // The height from which the body shoots and interacts: one unit above its feet, where the
    // tile probe patterns take a body's middle to be, whatever the height of its box.
    float ActionBase() const;

    int GetControllerNumber() const;
    void SetControllerNumber(int controllerNumber);
    int32_t GetJumpState() const { return jumpState; }
    float GetJumpTimer() const { return jumpTimer; }
    bool IsOnGround() const;
    // Grounded or on a platform: the states in which a take-off is possible.
    bool IsStanding() const { return jumpState == Grounded || jumpState == OnPlatform; }

    void OnCanShoot(Mivra::EventData* event);
    void OnCantShoot(Mivra::EventData* event);

    // Settings, pointing into the settings store; a setting the store lacks reads 0 (false).
    const float* runSpeed;           // horizontal speed unit
    const float* maxSpeedModifier;   // upper bound of speedModifier
    const float* minSpeedModifier;   // lower bound of speedModifier
    const float* jumpVelocity;       // vertical take-off speed unit
    const bool* variableJumpEnabled;
    const float* variableJumpTime;   // how long a held jump keeps rising
    const float* variableJumpPower;  // factor on jumpVelocity while it rises
    const float* maxDownVelocity;
    const float* maxUpVelocity;
    const int32_t* maxJumps;         // take-offs and second jumps before landing
    const float* thrust;             // vertical speed of the second jump
    const float* laserFireInterval;  // the least seconds between shots
    const float* laserSpeed;
    const float* coyoteTime;         // how long after leaving the ground a take-off still works

    // The body is the controlled character: a head has docked. Cleared by a throw, a tube end
    // and an explosion.
    bool hasControl = false;
    // The head while it rides on the body; the docking head sets it. A head destroyed while
    // docked leaves the body running on without one.
    EntityRef headEntity;
    bool sliding = false;
    bool autoRun = true;  // the run speed is applied every frame
    bool exploded = false;
    bool canShoot = false;
    ParticleEmitter* slideDust = nullptr;  // the dust cloud while sliding
    // The camera object's "CameraScript" component and its "ChangePlayerBar"(Integer, Boolean),
    // told of every shot; null when the level has none.
    Mivra::Handle cameraScript;
    Mivra::Function* changePlayerBar = nullptr;
    float speedModifier = 0.0f;  // factor on runSpeed; the listeners set it
    // Red, green and blue on 0-255, alpha on 0-1; given to the body's sprites every frame and to
    // each shot as it is fired.
    Vec4 tintColor{0.0f, 0.0f, 0.0f, 1.0f};
    RigidBody* rigidBody = nullptr;
    SpriteRenderer* spriteRenderer = nullptr;
    TileMapCollision* tileMapCollision = nullptr;
    int32_t jumpState = Grounded;
    float jumpTimer = 0.0f;  // seconds since the last take-off or ground contact
    int32_t jumpsLeft;       // take-offs left before landing
    float laserCooldown;     // seconds since the last shot
    bool alive = true;       // false after touching a kill zone
    float deathTimer = 0.0f;  // seconds since death
    bool restartsLevel = false;  // the player was steering the body when it died
    // The half height of the body's box while it stands, taken from the box by Initialize.
    float standingHalfHeight = 0.0f;
    // The slide button came up where there was no room to stand: the body gets up once there is.
    bool standWhenClear = false;

private:
    struct LaserPoolEntry {
        bool available = false;
        LaserBeam* shot = nullptr;
    };

    // The parts fly off the body, each in a box and body of its own, and go after a while; the
    // slide's dust goes at once.
    void BurstIntoParts();
    // A dead body that the player was steering starts the level again 1.5 s after its death.
    void WaitToRestart(float dt);
    // Launches a free shot from the player at the angle and velocity, when the gun may fire.
    void Fire(float angle, float velocityX, float velocityY, bool lookUpCamera);
    // Slides: the slide animation, and dust while the front foot is over solid ground.
    void UpdateSlide();
    // Gives the body's box, the physics' copy and the triggers' collider alike, the half height,
    // its bottom staying where it is; the tiles then hold the body up at that bottom too.
    void SetBodyHalfHeight(float halfHeight);
    // Whether the body, standing up where it is, would overlap no solid body or tile.
    bool HasRoomToStand() const;
    void MakeLaserShot(LaserPoolEntry& entry);
    // Tells the camera script of a shot: through the script found by Initialize, or through
    // the one that the object named "Camera" has now.
    void ReportShot(bool lookUpCamera);
    // A tube end swallows the body: it leaves the contacts and loses control, its parts stand
    // idle and the head part's children are hidden.
    void EnterTube();
    // Gives the tint to the player's sprite and to the sprites of the tinted parts and the head
    // part's children.
    void ApplyTint();
    // The body's "Head" part, or null before the parts are made and once it is gone.
    IEntity* HeadPart() const;
    // The animators of the parts that live, in creation order.
    std::vector<FlashAnimator*> LiveAnimators() const;
    // Drops the dust cloud once the factory has destroyed it.
    void ForgetFinishedSlideDust();
    // Plays the sound on the player's sound emitter, stopping what it played before.
    void PlaySound(const char* key);

    PlayerControllerListener* padListener;
    PlayerKeyboardListener* keyboardListener;
    // Once registered, the dispatcher frees the listeners; until then the player does.
    bool listenersRegistered = false;
    std::vector<ComponentRef<FlashAnimator>> animators;  // the body parts, in creation order
    std::array<LaserPoolEntry, LaserPoolSize> laserPool;
};
