/*
 * Drives a free head through a state machine. Each update first handles falling out, Start, the
 * dash and Back; then Steer turns input into moveInput and autoHop, and RunState acts on them by
 * setting the body's velocity. EnterState raises stateEntered, which the new state's next run
 * consumes to play its animation and do its entry work. OnCollision ends the free movement by
 * entering InTube or Docked, where Update does nothing until the state is changed from outside, as
 * Throw does. Initialize has to come before the first Update: until then the settings read 0 and
 * the cached components are null.
 */
#include "gameplay/components/HeadController.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/app/Engine.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/app/GameState.hpp"
#include "engine/objects/IEntity.hpp"
#include "gameplay/menus/MenuMessage.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "gameplay/menus/PauseMenuRequest.hpp"
#include "engine/data/SettingLookup.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/actions/ActionSequence.hpp"
#include "gameplay/components/FallOutHeight.hpp"
#include "gameplay/components/JoinedPlayers.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "gameplay/physics/TileMapCollision.hpp"
#include "presentation/graphics/Camera.hpp"
#include "presentation/graphics/FlashAnimator.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "presentation/input/GamepadMessage.hpp"
#include "presentation/input/InputManager.hpp"
#include "presentation/input/VirtualKey.hpp"
#include "presentation/sound/SoundEmitter.hpp"
#include "presentation/sound/SoundManager.hpp"

#include <vector>

namespace {

// Objects with a script component of this class swallow the head.
constexpr const char* TubeEndClass = "TubeEndScript";

constexpr int LeftStick = 0;

// A hop takes off at the jump velocity x 2 x the crouch time x this; its speed ahead is the
// movement speed x this; the jet boosts it to the jump velocity x 2 x this.
constexpr float HopLiftFactor = 2.994012f;
constexpr float HopSpeedFactor = 0.44910184f;
constexpr float JetLiftFactor = 0.748503f;

// The jet's puff: the template's emitter reshaped into a short burst all around, below the head.
constexpr const char* JetTemplate = "Head Jet";
// Only the fields set here change; the emitter keeps the template's values for the rest. The
// offset is negative because y grows upwards.
void ShapeJetPuff(EmitterSettings& puff) {
    puff.yOffset = -1.1f;
    puff.angle1 = 0.0f;
    puff.angle2 = 360.0f;
    puff.endScale = 0.0f;
    puff.lifespan = 0.22455092f;
    puff.speed1 = 2.2455091f;
    puff.speed2 = 0.8982037f;
    puff.acceleration1 = 2.2455091f;
    puff.acceleration2 = 0.0f;
    puff.emitType = EmitterSettings::PointEmit;
    puff.particleLifetime = 0.44910184f;
    puff.lifetimeVariance = 0.0f;
    puff.killImmediately = false;
}

constexpr const char* DockSound = "Merrisel SFX/PickUpHead";

// The input system, when one runs: without it nothing is held, pressed or released.
const InputManager* Input() { return InputManager::Instance; }

// Removes the head from the camera's and the claws' targets.
void Untarget(IEntity* head) {
    // Expects the factory to exist. Callers that destroy the head call this first, so that neither
    // target list goes on naming an object queued for destruction.
    FactoryAccess::Instance->CameraRemoveTarget(head);
    FactoryAccess::Instance->RemoveGrabTarget(head);
}

}  // namespace

// The other constructor sets ignoreStart and this body runs after it, so a head made without a pad
// number reacts to its very first Start press.
HeadController::HeadController(IEntity* owner) : HeadController(owner, 0) { ignoreStart = false; }

HeadController::HeadController(IEntity* owner, int controllerNumber)
    : IComponent(ComponentType::HeadController, owner, "component", true), CollisionDelegate(owner), controllerNumber(controllerNumber),
      ignoreStart(true) {
    if (owner != nullptr) {
        // The owner keeps a plain pointer to this component, which the destructor has to clear
        // again.
        owner->headController = this;
    }
}

HeadController::~HeadController() {
    IEntity* owner = LiveOwner();
    if (owner == nullptr) {
        return;
    }
    // Another head component may have taken the shortcut since, and its pointer must stay.
    if (owner->headController == this) {
        owner->headController = nullptr;
    }
    // Removing a child leaves a null entry, so the walk runs over a copy.
    const std::vector<IEntity*> children = owner->GetChildren();
    for (IEntity* child : children) {
        if (child == nullptr) {
            continue;
        }
        owner->RemoveChild(child);
        // Without a factory the children are still detached, but nothing queues them for
        // destruction.
        if (FactoryAccess::Instance != nullptr) {
            FactoryAccess::Instance->DestroyObject(child->GetId());
        }
    }
}

bool HeadController::Initialize() {
    IEntity* owner = LiveOwner();
    if (owner == nullptr) {
        return false;
    }
    tileMapCollision = static_cast<TileMapCollision*>(owner->GetComponent(ComponentType::TileMapCollision));
    spriteRenderer = static_cast<SpriteRenderer*>(owner->GetComponent(ComponentType::SpriteRenderer));
    auto* body = static_cast<RigidBody*>(owner->GetComponent(ComponentType::RigidBody));
    rigidBody = body;
    const std::vector<IEntity*>& children = owner->GetChildren();
    IEntity* firstChild = children.empty() ? nullptr : children.front();
    animator = firstChild != nullptr ? static_cast<FlashAnimator*>(firstChild->GetComponent(ComponentType::FlashAnimator)) : nullptr;
    if (tileMapCollision != nullptr) {
        tileMapCollision->Small = true;
    }
    state = Idle;
    // Makes the first update count as an entry into Idle, so that its animation starts.
    stateEntered = true;
    if (body != nullptr) {
        Register();
    }
    FloatSetting("___ HEAD MOVEMENT SETTINGS ___");
    // The settings are kept as pointers and read at each use, so a changed value takes effect at
    // once. The floats they point to must outlive the head.
    jumpVelocity = FloatSetting("Head Jump Velocity");
    maxDownVelocity = FloatSetting("Head Max Downwards Velocity");
    moveSpeed = FloatSetting("Head Movement Speed");
    dashSpeed = FloatSetting("Head Dash Speed");
    dashTime = FloatSetting("Head Dash Time");
    dashChargeTime = FloatSetting("Head Dash Charge Time");
    autoHopHeightModifier = FloatSetting("Head AutoHop Height Modifier");
    autoHopLengthModifier = FloatSetting("Head AutoHop Length Modifier");
    autoHopJumpPower = FloatSetting("Head AutoHop Jump Power");
    dashing = false;
    dashTimer = 0.0f;
    dashChargeTimer = 0.0f;
    jetFuel = 1.0f;
    return true;
}

void HeadController::Update(float dt) {
    // A docked or swallowed head skips everything below, including the fall check and the Start
    // and Back buttons, so it is not destroyed here however low it lies.
    if (state == Docked || state == InTube) {
        return;
    }
    IEntity* owner = GetOwner();
    // The limit itself still counts as inside: at 21 the head lives on, at 20.9 it goes. Unlike
    // Leave, this path does not clear the joined player.
    if (owner->GetTransform()->Translation.y < FallOutHeight) {
        Untarget(owner);
        FactoryAccess::Instance->DestroyObject(owner->GetId());
        return;
    }
    if (ButtonPressed(ButtonStart)) {
        if (ignoreStart) {
            ignoreStart = false;
            return;
        }
        // This leaves the whole update, not just the Start handling: the head neither steers nor
        // moves on in its state this time.
        if (InputManager::Instance != nullptr && InputManager::Instance->pausedAtUpdate) {
            return;
        }
        HandleStart();
    }
    // A dash needs a flight and a zero dashCount. The count goes up as the dash begins and returns
    // to 0 in RunRecovery, which gives one dash per landing.
    const bool inFlight = state == HopUp || state == HopDown || state == Thrown;
    if (dashCount == 0 && inFlight && (ButtonPressed(ButtonB) || KeyPressed(VirtualKey::F))) {
        ++dashCount;
        dashing = true;
    }
    if (ButtonPressed(ButtonBack)) {
        Leave();
    }
    // A dash owns the velocity, so steering and the state machine wait. The state is kept
    // meanwhile and RunState resumes in it afterwards.
    if (dashing) {
        Dash(dt);
        return;
    }
    Steer();
    // Steering matters only during a hop. In the other states it is overwritten with full right,
    // so a hop without any input keeps 1 and runs at the greatest speed.
    if (state != HopUp && state != HopDown) {
        moveInput = 1.0f;
    }
    // The head always faces right.
    float& facing = owner->GetTransform()->Scale.x;
    if (facing < 0.0f) {
        facing = -facing;
    }
    // This comes after Steer, so a release seen while resting cannot keep autoHop off. A release
    // during the crouch or the flight does turn it off, until the next landing.
    if (state == Idle || state == Recovery) {
        autoHop = true;
    }
    // The first update to get this far ends the guard, so a Start press is swallowed only if it
    // arrives before that.
    ignoreStart = false;
    RunState(dt);
}

// Start opens the pause menu during gameplay, or closes it when the game is paused.
void HeadController::HandleStart() {
    // The press is dropped in any other game state, so Start cannot open the pause menu from
    // there.
    if (GameState != GameplayState) {
        return;
    }
    SoundManager* sound = Engine::Instance != nullptr ? Engine::Instance->sound : nullptr;
    if (Paused) {
        MenuMessage close;
        close.subtype = MenuMessage::Close;
        if (MessageDispatcher::Instance != nullptr) {
            MessageDispatcher::Instance->Send(&close);
        }
        Paused = false;
        if (sound != nullptr) {
            sound->UnpauseAll();
        }
        return;
    }
    // Without a graphics manager the menu is requested at the origin.
    const Vec3 camera = GraphicsManager::Instance != nullptr ? GraphicsManager::Instance->GetMainCamera()->GetPosition() : Vec3{};
    RequestPauseMenu(camera);
    Paused = true;
    if (sound != nullptr) {
        sound->PauseAll();
    }
}

// The head's player leaves the game; the head goes at the end of the frame.
void HeadController::Leave() {
    Untarget(GetOwner());
    // Frees the player's place by pad number, so controllerNumber must still be the number the
    // player joined with.
    ClearJoinedPlayer(controllerNumber);
    FactoryAccess::Instance->DestroyObject(GetOwner()->GetId());
}

// A dash holds the head still while it charges, then shoots it ahead for the dash time.
void HeadController::Dash(float dt) {
    RigidBody* headBody = rigidBody.Get();
    if (headBody == nullptr) {
        return;
    }
    // Charging and shooting never share an update. With a charge time of 0.25 and frames of 0.125,
    // two updates hold the head still and the third starts the shot.
    if (dashChargeTimer < *dashChargeTime) {
        dashChargeTimer += dt;
        headBody->Velocity = {};
        return;
    }
    dashTimer += dt;
    // The scale's sign gives the direction, but its size counts too: a head scaled to 2 dashes
    // twice as fast. The vertical speed is zeroed on each update, which keeps the dash level.
    headBody->Velocity = {*dashSpeed * GetOwner()->GetTransform()->Scale.x, 0.0f};
    // The comparison is strict. With a dash time of 0.25 and frames of 0.125 the timer reads
    // 0.125, 0.25 and 0.375, so the third update ends the dash and clears the speed it has just
    // set.
    if (dashTimer > *dashTime) {
        dashing = false;
        dashTimer = 0.0f;
        dashChargeTimer = 0.0f;
        headBody->Velocity.x = 0.0f;
    }
}

// The d-pad or arrow keys first, then the left stick.
void HeadController::Steer() {
    // Holding a direction can switch autoHop on only while the head rests; in the air it merely
    // keeps the present value.
    const bool resting = state == Idle || state == Recovery;
    if (ButtonHeld(ButtonDpadRight) || KeyHeld(VirtualKey::Right)) {
        moveInput = 1.0f;
        autoHop = autoHop || resting;
    } else if (ButtonReleased(ButtonDpadRight) || KeyReleased(VirtualKey::Right)) {
        // A release sets the middle hop speed and ends autoHop, which also takes the length
        // modifier off the current rise. The branches are exclusive: letting go of right while
        // holding left gives 0 now and -1 on the next update.
        moveInput = 0.0f;
        autoHop = false;
    } else if (ButtonHeld(ButtonDpadLeft) || KeyHeld(VirtualKey::Left)) {
        moveInput = -1.0f;
        autoHop = autoHop || resting;
    } else if (ButtonReleased(ButtonDpadLeft) || KeyReleased(VirtualKey::Left)) {
        moveInput = 0.0f;
        autoHop = false;
    }
    const InputManager* input = InputManager::Instance;
    if (input == nullptr) {
        return;
    }
    // Read after the pad and keys, so a stick in use overrides them, while an untouched one leaves
    // their result alone.
    if (input->IsStickTriggered(controllerNumber, LeftStick) || input->IsStickDown(controllerNumber, LeftStick)) {
        autoHop = autoHop || resting;
        moveInput = input->GetStickPosition(controllerNumber, LeftStick).x;
    } else if (input->IsStickReleased(controllerNumber, LeftStick)) {
        autoHop = false;
        moveInput = 0.0f;
    }
}

// At most one state runs per update, because EnterState only takes effect on the next call. An
// idle head that hops by itself goes to Crouch in one update, takes off in the second and first
// runs HopUp in the third.
void HeadController::RunState(float dt) {
    RigidBody* headBody = rigidBody.Get();
    switch (state) {
    case Idle:
        PlayOnEntry("Head_Idle");
        if (autoHop || ButtonPressed(ButtonA) || KeyHeld(VirtualKey::Up)) {
            EnterState(Crouch);
        }
        break;
    case Crouch:
        RunCrouch(dt);
        break;
    case HopUp:
        PlayOnEntry("Head_Hop_Up");
        if (headBody != nullptr) {
            headBody->Velocity.x = HopSpeed(true);
        }
        Jet();
        // Tested after Jet, so a boost at the top of the hop keeps the head in HopUp.
        if (headBody != nullptr && headBody->Velocity.y <= 0.0f) {
            EnterState(HopDown);
        }
        break;
    case HopDown:
        PlayOnEntry("Head_Hop_Down");
        if (headBody != nullptr) {
            headBody->Velocity.x = HopSpeed(false);
        }
        Jet();
        // The setting is a positive size: with 20, a fall at -25 is cut to -20. A boost during the
        // fall leaves the state at HopDown, although the head rises again.
        if (headBody != nullptr && headBody->Velocity.y < -*maxDownVelocity) {
            headBody->Velocity.y = -*maxDownVelocity;
        }
        if (tileMapCollision != nullptr && tileMapCollision->IsOnGround()) {
            EnterState(Recovery);
        }
        break;
    case Recovery:
        RunRecovery();
        break;
    case Thrown:
        stateEntered = false;
        if (tileMapCollision != nullptr && tileMapCollision->IsOnGround()) {
            EnterState(Recovery);
        }
        break;
    default:
        break;
    }
}

// The crouch grows while A or Up is held; a head that hops by itself takes off at once with
// the auto-hop power.
void HeadController::RunCrouch(float dt) {
    RigidBody* headBody = rigidBody.Get();
    // Has to come before PlayOnEntry, which clears stateEntered; otherwise the time of the
    // previous crouch would carry over.
    if (stateEntered) {
        crouchTime = 0.0f;
    }
    PlayOnEntry("Head_Hop_Crouch");
    if (crouchTime < MaxCrouchTime) {
        crouchTime += dt;
    }
    if (autoHop) {
        // Replaces the time counted so far, and MaxCrouchTime does not limit it.
        crouchTime = *autoHopJumpPower;
    } else if (!ButtonHeld(ButtonA) && !KeyHeld(VirtualKey::Up)) {
        return;
    }
    if (headBody != nullptr) {
        // HopLiftFactor is 1 / 0.334, the inverse of MaxCrouchTime, so a full crouch counts as 1.
        // With a jump velocity of 10, a crouch time of 0.334 gives 20 and one of 0.167 gives 10,
        // before the height modifier.
        headBody->Velocity.y = *jumpVelocity * 2.0f * crouchTime * HopLiftFactor * (autoHop ? *autoHopHeightModifier : 1.0f);
    }
    EnterState(HopUp);
}

void HeadController::RunRecovery() {
    RigidBody* headBody = rigidBody.Get();
    const bool crouchHeld = ButtonHeld(ButtonA) || KeyHeld(VirtualKey::Up);
    // The landing update stops the head and restores the dash and the jet. PlayOnEntry clears the
    // flag, so the entry work runs once; holding A or Up goes on to Crouch without a second update
    // here.
    if (stateEntered) {
        PlayOnEntry("Head_Hop_Recovery");
        if (headBody != nullptr) {
            headBody->Velocity.x = 0.0f;
        }
        dashCount = 0;
        jetFuel = 1.0f;
        if (crouchHeld) {
            EnterState(Crouch);
        }
        return;
    }
    if (autoHop || ButtonPressed(ButtonA) || KeyPressed(VirtualKey::Up) || ButtonHeld(ButtonA)) {
        EnterState(Crouch);
        return;
    }
    // The recovery animation has ended.
    const FlashAnimator* playing = animator.Get();
    IEntity* animated = playing != nullptr ? playing->GetOwner() : nullptr;
    if (animated != nullptr && animated->Actions != nullptr && !ActionSequence::Of(*animated)->IsRunning()) {
        EnterState(Idle);
    }
}

float HeadController::HopSpeed(bool withLengthModifier) const {
    // Input shifts the speed by up to a third and cannot reverse it. With a movement speed of 10,
    // full right gives about 5.99, no input 4.49 and full left 2.99.
    const float speed = (moveInput / 3.0f + 1.0f) * *moveSpeed * HopSpeedFactor;
    return withLengthModifier && autoHop ? speed * *autoHopLengthModifier : speed;
}

void HeadController::Jet() {
    RigidBody* headBody = rigidBody.Get();
    // Needs a fresh press, so a button still held from the crouch does not fire the jet.
    if (jetFuel <= 0.0f || !(ButtonPressed(ButtonA) || KeyPressed(VirtualKey::Up))) {
        return;
    }
    jetFuel = 0.0f;
    if (headBody != nullptr) {
        // Sets the vertical speed instead of adding to it, so the boost is equally strong in a
        // rise and in a fast fall: about 14.97 for a jump velocity of 10.
        headBody->Velocity.y = *jumpVelocity * 2.0f * JetLiftFactor;
    }
    if (ParticleEmitter* puff = FactoryAccess::Instance->CreateParticleEmitter(JetTemplate, GetOwner()->GetTransform()->Translation)) {
        ShapeJetPuff(puff->settings);
    }
}

// Entering the state the head is already in counts as a new entry. SetState, in contrast, leaves
// the flag alone, so it starts no animation by itself.
void HeadController::EnterState(int newState) {
    state = newState;
    stateEntered = true;
}

void HeadController::PlayOnEntry(const char* animation) {
    if (!stateEntered) {
        return;
    }
    // Cleared even when the animator is gone. Code that needs to know about the entry must
    // therefore test the flag before calling this.
    stateEntered = false;
    if (FlashAnimator* playing = animator.Get()) {
        playing->SetState(animation, true);
    }
}

// Changes the state only. The gravity and tile collision that Dock turned off are not turned on
// here, and a spent dash or jet stays spent until the head lands.
void HeadController::Throw() { EnterState(Thrown); }

FlashAnimator* HeadController::GetAnimator() const { return animator.Get(); }

SpriteRenderer* HeadController::GetHeadSprite() const { return spriteRenderer.Get(); }

RigidBody* HeadController::GetHeadBody() const { return rigidBody.Get(); }

void HeadController::SetHeadSprite(SpriteRenderer* sprite) { spriteRenderer = sprite; }

void HeadController::SetHeadBody(RigidBody* body) { rigidBody = body; }

void HeadController::OnCollision(IEntity* other) {
    RigidBody* headBody = rigidBody.Get();
    if (state == Docked) {
        return;
    }
    if (!other->GetMivraComponent(TubeEndClass).IsNull()) {
        if (headBody != nullptr) {
            headBody->enabled = false;
        }
        EnterState(InTube);
    }
    auto* body = dynamic_cast<PlayerController*>(other->GetComponent(ComponentType::PlayerController));
    // Dock sets both hasControl and headEntity, so when two heads touch one body, the first takes
    // it and the second fails this test.
    if (body != nullptr && !body->hasControl && body->headEntity.Get() == nullptr && !body->exploded) {
        Dock(*other);
    }
}

void HeadController::Dock(IEntity& bodyObject) {
    RigidBody* headBody = rigidBody.Get();
    // The object must have a PlayerController, which OnCollision has checked.
    auto& body = *static_cast<PlayerController*>(bodyObject.GetComponent(ComponentType::PlayerController));
    if (SoundEmitter* emitter = bodyObject.soundEmitter) {
        emitter->Stop();
        emitter->Play(DockSound);
    }
    body.FadeColorTo(ControllerColour(controllerNumber));
    body.hasControl = true;
    EnterState(Docked);
    body.SetControllerNumber(controllerNumber);
    IEntity* owner = GetOwner();
    if (tileMapCollision != nullptr) {
        tileMapCollision->Enabled = false;
    }
    FactoryAccess& factory = *FactoryAccess::Instance;
    // The camera and the claws move from the head to the body together, so that both follow what
    // the player now steers.
    factory.CameraRemoveTarget(owner);
    factory.CameraAddTarget(&bodyObject);
    factory.RemoveGrabTarget(owner);
    factory.AddGrabTarget(&bodyObject);
    body.headEntity = EntityRef(owner);
    // From the frame it docks in, not the next one.
    body.ShowDockedHead();
    if (headBody != nullptr) {
        headBody->UsesGravity = false;
        // The docked head waits where it docked until the body throws it again, instead of
        // drifting on through walls and triggers.
        headBody->Velocity = {};
    }
}

// Red, green and blue are on a scale up to 255, while the fourth part is 1. A number outside 0-3
// gives all zeros, the fourth part included.
Vec4 HeadController::ControllerColour(int controllerNumber) {
    switch (controllerNumber) {
    case 0: return {238.0f, 43.0f, 68.0f, 1.0f};
    case 1: return {253.0f, 215.0f, 0.0f, 1.0f};
    case 2: return {154.0f, 154.0f, 204.0f, 1.0f};
    case 3: return {88.0f, 188.0f, 117.0f, 1.0f};
    default: return {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

bool HeadController::ButtonHeld(int button) const { return Input() != nullptr && Input()->IsButtonDown(controllerNumber, button); }
bool HeadController::ButtonPressed(int button) const { return Input() != nullptr && Input()->IsButtonTriggered(controllerNumber, button); }
bool HeadController::ButtonReleased(int button) const { return Input() != nullptr && Input()->IsButtonReleased(controllerNumber, button); }
// The key checks ignore controllerNumber, so every free head answers to the same keyboard,
// whichever pad it belongs to.
bool HeadController::KeyHeld(int key) const { return Input() != nullptr && Input()->IsKeyDown(key); }
bool HeadController::KeyPressed(int key) const { return Input() != nullptr && Input()->IsKeyTriggered(key); }
bool HeadController::KeyReleased(int key) const { return Input() != nullptr && Input()->IsKeyReleased(key); }
