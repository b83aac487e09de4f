#include "gameplay/components/PlayerController.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "engine/data/SettingLookup.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/actions/Action.hpp"
#include "gameplay/actions/AngleFunctions.hpp"
#include "gameplay/components/FallOutHeight.hpp"
#include "gameplay/components/HeadController.hpp"
#include "gameplay/components/LaserBeam.hpp"
#include "gameplay/components/PlayerControllerListener.hpp"
#include "gameplay/components/PlayerKeyboardListener.hpp"
#include "gameplay/components/TileMapDetection.hpp"
#include "gameplay/physics/AABB.hpp"
#include "gameplay/physics/PhysicsManager.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "gameplay/physics/TileMapCollision.hpp"
#include "presentation/graphics/FlashAnimator.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "presentation/sound/SoundEmitter.hpp"
#include "scripting/ScriptComponents.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A dead body waits this long before the level restarts.
constexpr float RestartDelay = 1.5f;
// Contact with the ground or a platform counts as landing only this long after a take-off.
constexpr float LandingDelay = 0.02f;
// A take-off without the variable jump height starts at this many times the jump velocity.
constexpr float PlainJumpFactor = 2.26f;
// Below this horizontal speed the body stands.
constexpr float StandingSpeed = 0.1f;

constexpr int32_t EmptyTile = 0;
constexpr int32_t OneWayTile = 9;

// Where a shot starts, standing and sliding, relative to the body's action base (ActionBase).
constexpr float ShotHeight = 2.4f;
constexpr float SlidingShotX = -1.7f;
constexpr float SlidingShotY = 0.75f;
// The thrown head starts this far above the body's middle, clear of its box.
constexpr float HeadThrowHeight = 2.5f;
constexpr float Pi = 3.1415927f;

// The tile under the front foot, relative to the body's translation.
constexpr float FrontFootX = 1.0f;
constexpr float FrontFootY = -1.5f;

// A sliding body is this share of its standing height.
constexpr float SlidingHeightShare = 0.5f;
// The tile probe patterns take a body's middle to be this far above its feet.
constexpr float PatternFootDepth = 1.0f;

// The slide's dust cloud trails the front foot, and fades within this many seconds once the
// slide ends.
constexpr const char* SlideDustTemplate = "Slide Dust";
constexpr float SlideDustX = 1.0f;
constexpr float SlideDustY = -1.0f;
constexpr float SlideDustFade = 0.1f;

// A parked laser shot: a small ghost box far below and left of every level.
constexpr const char* ShotName = "SoulBlast_Core";
constexpr const char* ShotTexture = "SoulBlast_Core.png";
constexpr float ShotParkingPlace = -400.0f;
constexpr float ShotHalfWidth = 0.3f;
constexpr float ShotHalfHeight = 0.1f;
constexpr uint32_t OpaqueWhite = 0xFFFFFFFF;

// The body parts, in the order the animators are kept, each at its depth.
struct BodyPart {
    const char* name;
    float depth;
};
constexpr BodyPart BodyParts[] = {
    {"L_Arm", 3.3f}, {"L_Bicep", 3.2f}, {"L_Boot", 3.1f},     {"L_Thigh", 3.0f}, {"L_Toe", 2.9f},  {"Core", 2.8f},   {"Body", 2.7f},
    {"Chestplate", 2.6f}, {"Head", 2.5f}, {"R_Bicep", 2.4f}, {"R_Arm", 2.3f},  {"R_Boot", 2.2f}, {"R_Thigh", 2.1f}, {"R_Toe", 2.0f},
};
constexpr size_t HeadPartIndex = 8;
// The parts that take the player's tint: the boots, the toes, the body and the head.
constexpr size_t TintedParts[] = {2, 4, 6, HeadPartIndex, 11, 13};

// A part that bursts off flies up and ahead in a box of its own.
constexpr Vec2 PartLaunchVelocity{5.0f, 10.0f};
constexpr float RadiansPerDegree = Pi / 180.0f;

// The half sizes of the box around a part as it is drawn: its picture, a square of 2 units at
// scale 1, stretched by its scale and turned by its rotation (degrees about z).
Vec2 DrawnHalfSize(const Transform& transform) {
    const float turn = transform.Rotation.z * RadiansPerDegree;
    const float cosine = std::fabs(std::cos(turn));
    const float sine = std::fabs(std::sin(turn));
    const float across = std::fabs(transform.Scale.x);
    const float along = std::fabs(transform.Scale.y);
    return {across * cosine + along * sine, across * sine + along * cosine};
}

constexpr Vec4 White{255.0f, 255.0f, 255.0f, 1.0f};
constexpr float FadeDuration = 1.0f;
constexpr int FadeEase = 2;  // quadratic in-out

// The objects that the player's contacts recognise, by the slot of their component. The player
// lands on the solid blocks as on the ground: crates and debris, and spawners.
constexpr int MovingPlatformSlot = ComponentType::MovingPlatform;
constexpr int LandingSlots[] = {29, ComponentType::DestroyOnActivate, ComponentType::SpawnerActivateSlot};
constexpr int KillZoneSlot = ComponentType::KillPlayer;

// The camera object, whose script component of this class is told of every shot.
constexpr const char* CameraObjectName = "Camera";
constexpr const char* CameraScriptClass = "CameraScript";
// Objects with a script component of this class swallow the player.
constexpr const char* TubeEndClass = "TubeEndScript";

bool HasComponent(const IEntity& entity, int slot) { return entity.GetComponent(slot) != nullptr; }

void QueueDestroy(const IEntity* entity) {
    if (entity != nullptr) {
        FactoryAccess::Instance->DestroyObject(entity->GetId());
    }
}

// Shows or hides the object and its descendants down to the levels below it.
void SetVisibleWithChildren(IEntity* entity, bool visible, int levels = 2) {
    if (entity == nullptr) {
        return;
    }
    entity->Visible = visible;
    if (levels == 0) {
        return;
    }
    for (IEntity* child : entity->GetChildren()) {
        SetVisibleWithChildren(child, visible, levels - 1);
    }
}

}  // namespace

PlayerController::PlayerController(IEntity* owner, int controllerNumber)
    : IComponent(ComponentType::PlayerController, owner, "component", true),
      CollisionDelegate(owner),
      padListener(new PlayerControllerListener(owner, this, controllerNumber)),
      keyboardListener(new PlayerKeyboardListener(owner, this)) {
    // In the order of the settings file's groups.
    FloatSetting("___ PLAYER MOVEMENT SETTINGS ___");
    runSpeed = FloatSetting("Player Run Speed");
    maxSpeedModifier = FloatSetting("Max AutoRun Speed Mod");
    minSpeedModifier = FloatSetting("Min AutoRun Speed Mod");
    jumpVelocity = FloatSetting("Player Jump Velocity");
    BoolSetting("Jetpack Enabled");  // the runner has no jetpack
    variableJumpEnabled = BoolSetting("Variable Jump Height Enabled");
    variableJumpTime = FloatSetting("Variable Jump Time");
    variableJumpPower = FloatSetting("Variable Jump Power");
    coyoteTime = FloatSetting("Time To Jump After Leaving Ground");
    maxDownVelocity = FloatSetting("Max Downwards Velocity");
    maxUpVelocity = FloatSetting("Max Upwards Velocity");
    FloatSetting("___ COOL JETPACK/LASER SETTINGS ___");
    maxJumps = IntSetting("Max Fuel");
    FloatSetting("Fuel Regen Delay");  // the fuel of a jetpack the runner does not have
    FloatSetting("Fuel Regen Speed");
    thrust = FloatSetting("Thrust");
    laserFireInterval = FloatSetting("Laser Firing Speed");
    laserSpeed = FloatSetting("Laser Speed");

    jumpsLeft = *maxJumps;
    // The first shot may fire at once.
    laserCooldown = *laserFireInterval + 0.1f;
}

PlayerController::~PlayerController() {
    if (!listenersRegistered) {
        delete padListener;
        delete keyboardListener;
    } else if (MessageDispatcher::Instance != nullptr) {
        MessageDispatcher::Instance->ReleaseListenersOf(this);
    }
    for (const LaserPoolEntry& entry : laserPool) {
        if (entry.shot != nullptr) {
            entry.shot->ForgetPlayer();
        }
    }
}

bool PlayerController::Initialize() {
    IEntity* owner = GetOwner();
    if (MessageDispatcher::Instance != nullptr && !listenersRegistered) {
        // Registered for this component, the dispatcher frees them with its object.
        MessageDispatcher::Instance->Register(GamepadMessageType, padListener, this);
        MessageDispatcher::Instance->Register(KeyboardMessageType, keyboardListener, this);
        listenersRegistered = true;
    }
    tileMapCollision = static_cast<TileMapCollision*>(owner->GetComponent(ComponentType::TileMapCollision));
    rigidBody = static_cast<RigidBody*>(owner->GetComponent(ComponentType::RigidBody));
    spriteRenderer = static_cast<SpriteRenderer*>(owner->GetComponent(ComponentType::SpriteRenderer));
    // The tiles hold the body up at the bottom of its box, where boxes hold it up, so that it
    // stands alike on both.
    if (rigidBody != nullptr && rigidBody->GetCollider() != nullptr) {
        standingHalfHeight = rigidBody->GetColliderReach().y;
        if (tileMapCollision != nullptr) {
            tileMapCollision->FootDepth = standingHalfHeight;
        }
    }
    padListener->CacheComponents();
    keyboardListener->CacheComponents();

    Register();
    if (IEntity* camera = FactoryAccess::Instance->FindObjectByName(CameraObjectName)) {
        cameraScript = camera->GetMivraComponent(CameraScriptClass);
        changePlayerBar = ScriptComponents::FindChangePlayerBar(cameraScript);
        Mivra::ConnectMemberFunction(camera, Vorn::String("CanShoot"), &PlayerController::OnCanShoot, this);
        Mivra::ConnectMemberFunction(camera, Vorn::String("CantShoot"), &PlayerController::OnCantShoot, this);
    }
    canShoot = false;

    for (LaserPoolEntry& entry : laserPool) {
        MakeLaserShot(entry);
    }
    // Each part's animator comes back through AddAnimator.
    for (size_t index = 0; index < std::size(BodyParts); ++index) {
        IEntity* part = FactoryAccess::Instance->CreateAnimatedObject(owner, BodyParts[index].name, BodyParts[index].depth);
        // A body without its head shows none.
        if (part != nullptr && index == HeadPartIndex && !hasControl) {
            part->Hide();
        }
    }
    tintColor = White;
    return true;
}

void PlayerController::MakeLaserShot(LaserPoolEntry& entry) {
    FactoryAccess& factory = *FactoryAccess::Instance;
    IEntity* shot = factory.CreateSpriteObject(ShotName, ShotTexture, ShotParkingPlace, ShotParkingPlace, 0.0f, OpaqueWhite, false);
    if (shot == nullptr) {
        return;
    }
    auto* box = new AABB(shot);
    box->SetHalfSize(ShotHalfWidth, ShotHalfHeight);
    // The box finds what the shot touches; only active colliders are tested against it.
    box->Active = false;
    shot->AddComponent(ComponentType::AABB, box);
    auto* body = new RigidBody(shot, box);
    body->Ghost = true;
    body->UsesGravity = false;
    body->enabled = false;  // parked shots take part in no contact
    shot->AddComponent(ComponentType::RigidBody, body);
    shot->AddComponent(ComponentType::TileMapDetection, new TileMapDetection(shot, factory.GetLevelGrid(), &factory.GetObjects()));
    auto* laser = new LaserBeam(shot, this);
    shot->AddComponent(ComponentType::LaserBeam, laser);
    entry = {true, laser};
}

void PlayerController::Update(float dt) {
    IEntity* owner = GetOwner();
    ForgetFinishedSlideDust();
    ApplyTint();
    if (!alive) {
        WaitToRestart(dt);
        return;
    }
    if (!hasControl) {
        if (slideDust != nullptr) {
            slideDust->DetachFromOwner();
            slideDust = nullptr;
        }
        return;
    }
    // A grabbing hand holds the body.
    if (owner->grabClaimed) {
        return;
    }
    Transform* transform = owner->GetTransform();
    if (transform->Translation.y < FallOutHeight) {
        FactoryAccess::Instance->CameraRemoveTarget(owner);
        FactoryAccess::Instance->RemoveGrabTarget(owner);
        QueueDestroy(headEntity.Get());
        Explode();
        return;
    }
    laserCooldown += dt;
    ShowDockedHead();
    if (autoRun) {
        speedModifier = std::clamp(speedModifier, *minSpeedModifier, *maxSpeedModifier);
        rigidBody->Velocity.x = *runSpeed * speedModifier;
    }
    if (!IsOnGround() && sliding) {
        // Off the ground the body stands up at once.
        sliding = false;
        standWhenClear = false;
        SetBodyHalfHeight(standingHalfHeight);
    }
    if (standWhenClear) {
        StopSlide();
    }
    if (tileMapCollision != nullptr && tileMapCollision->IsAgainstRightMarker()) {
        ThrowHead();
        Explode();
        return;
    }
    jumpTimer += dt;
    rigidBody->Velocity.y = std::clamp(rigidBody->Velocity.y, -*maxDownVelocity, *maxUpVelocity);
    if (IsStanding()) {
        if (IsOnGround()) {
            jumpTimer = 0.0f;
        }
        jumpsLeft = *maxJumps;
    }
    if (IsOnGround() && jumpTimer > LandingDelay) {
        jumpTimer = 0.0f;
        jumpState = Grounded;
        SetAnimationState("Runner_Idle", false, false);
    } else if (jumpState == VariableRise) {
        rigidBody->Velocity.y = *variableJumpPower * *jumpVelocity;
        if (jumpTimer > *variableJumpTime) {
            jumpTimer = 0.0f;
            jumpState = Airborne;
        }
    }
    if (sliding) {
        UpdateSlide();
        return;
    }
    if (tileMapCollision != nullptr) {
        tileMapCollision->Small = false;
    }
    if (IsStanding()) {
        SetAnimationState(std::fabs(rigidBody->Velocity.x) <= StandingSpeed ? "Runner_Idle" : "Runner_Run", false, true);
    }
}

void PlayerController::UpdateSlide() {
    SetAnimationState("Runner_Slide", true, true);
    const Vec3& translation = GetOwner()->GetTransform()->Translation;
    const int32_t tile = tileMapCollision != nullptr ? tileMapCollision->TileAt(translation.x + FrontFootX, translation.y + FrontFootY) : EmptyTile;
    const bool overGround = tile != EmptyTile && tile != OneWayTile;
    if (slideDust == nullptr && overGround) {
        std::puts("how often does this happen");
        slideDust = FactoryAccess::Instance->CreateParticleEmitter(SlideDustTemplate, GetOwner());
        if (slideDust != nullptr) {
            slideDust->settings.killImmediately = true;
            slideDust->settings.xOffset = SlideDustX;
            slideDust->settings.yOffset = SlideDustY;
        }
    } else if (slideDust != nullptr && !overGround) {
        StopSlideDust(true);
    }
}

void PlayerController::Slide() {
    sliding = true;
    standWhenClear = false;
    if (tileMapCollision != nullptr) {
        tileMapCollision->Small = true;
    }
    SetBodyHalfHeight(standingHalfHeight * SlidingHeightShare);
}

void PlayerController::StopSlide() {
    if (sliding && !HasRoomToStand()) {
        standWhenClear = true;
        return;
    }
    standWhenClear = false;
    if (sliding) {
        SetAnimationState("Runner_Slide_Recovery", true, true);
        StopSlideDust(false);
    }
    sliding = false;
    if (tileMapCollision != nullptr) {
        tileMapCollision->Small = false;
    }
    SetBodyHalfHeight(standingHalfHeight);
}

void PlayerController::SetBodyHalfHeight(float halfHeight) {
    // A body that had no box to take its standing height from keeps whatever box it has.
    auto* box = static_cast<AABB*>(GetOwner()->GetComponent(ComponentType::AABB));
    if (box == nullptr || rigidBody == nullptr || halfHeight <= 0.0f || box->HalfHeight == halfHeight) {
        return;
    }
    const float rise = halfHeight - box->HalfHeight;
    box->SetHalfSize(box->HalfWidth, halfHeight);
    rigidBody->TakeSizesOf(*box);
    if (tileMapCollision != nullptr) {
        tileMapCollision->FootDepth = halfHeight;
    }
    GetOwner()->GetTransform()->Translation.y += rise;
    rigidBody->Position.y += rise;
}

float PlayerController::ActionBase() const {
    const float footDepth = tileMapCollision != nullptr ? tileMapCollision->FootDepth : PatternFootDepth;
    return GetOwner()->GetTransform()->Translation.y - footDepth + PatternFootDepth;
}

bool PlayerController::HasRoomToStand() const {
    const auto* box = static_cast<const AABB*>(GetOwner()->GetComponent(ComponentType::AABB));
    if (box == nullptr || rigidBody == nullptr) {
        return true;
    }
    const Vec2 place = rigidBody->Position;
    const float bottom = place.y - box->HalfHeight;
    const float top = bottom + 2.0f * standingHalfHeight;
    const bool roomAmongBodies = PhysicsManager::Instance == nullptr ||
                                 PhysicsManager::Instance->IsRoomFor(*rigidBody, {place.x, bottom + standingHalfHeight}, {box->HalfWidth, standingHalfHeight});
    const bool roomAmongTiles =
        tileMapCollision == nullptr || !tileMapCollision->HasSolidTileIn(place.x - box->HalfWidth, place.y + box->HalfHeight, place.x + box->HalfWidth, top);
    return roomAmongBodies && roomAmongTiles;
}

void PlayerController::ForgetFinishedSlideDust() {
    // The cloud follows the player and is its emitter until the factory destroys it at the end
    // of its lifespan, which clears that shortcut.
    if (slideDust != nullptr && GetOwner()->particleEmitter != slideDust) {
        slideDust = nullptr;
    }
}

void PlayerController::StopSlideDust(bool deactivate) {
    ForgetFinishedSlideDust();
    if (slideDust == nullptr) {
        return;
    }
    slideDust->settings.lifespan = SlideDustFade;
    slideDust->DetachFromOwner();
    if (deactivate) {
        slideDust->Active = false;
    }
    slideDust = nullptr;
}

void PlayerController::Jump() {
    if (!alive || sliding) {
        return;
    }
    if (IsStanding() && (IsOnGround() || jumpTimer < *coyoteTime) && jumpsLeft > 0) {
        jumpState = *variableJumpEnabled ? VariableRise : Airborne;
        rigidBody->Velocity.y = *variableJumpEnabled ? *variableJumpPower * *jumpVelocity : *jumpVelocity * PlainJumpFactor;
        --jumpsLeft;
        jumpTimer = 0.0f;
        SetAnimationState("Runner_Jump", true, false);
        PlaySound("Merrisel SFX/Jump");
    } else if ((jumpState == VariableRise || jumpState == Airborne) && jumpsLeft > 0) {
        --jumpsLeft;
        rigidBody->Velocity.y = *thrust;
        SetAnimationState("Runner_DoubleJump", true, true);
        PlaySound("Merrisel SFX/DoubleJump");
    }
}

void PlayerController::EndVariableJump() {
    if (*variableJumpEnabled && jumpState == VariableRise) {
        jumpState = Airborne;
        rigidBody->Velocity.y = *jumpVelocity;
    }
}

void PlayerController::FireLaser(float angle) { Fire(angle, TaylorCos(angle) * *laserSpeed, TaylorSin(angle) * *laserSpeed, false); }

void PlayerController::FireLaserStraight(bool facingRight) {
    if (facingRight) {
        Fire(0.0f, *laserSpeed, 0.0f, true);
    } else {
        Fire(Pi, -*laserSpeed, 0.0f, true);
    }
}

void PlayerController::ReportShot(bool lookUpCamera) {
    if (!lookUpCamera) {
        ScriptComponents::CallChangePlayerBar(changePlayerBar, cameraScript, GetControllerNumber(), false);
        return;
    }
    if (IEntity* camera = FactoryAccess::Instance->FindObjectByName(CameraObjectName)) {
        const Mivra::Handle script = camera->GetMivraComponent(CameraScriptClass);
        ScriptComponents::CallChangePlayerBar(ScriptComponents::FindChangePlayerBar(script), script, GetControllerNumber(), false);
    }
}

void PlayerController::Fire(float angle, float velocityX, float velocityY, bool lookUpCamera) {
    if (!canShoot || laserCooldown < *laserFireInterval) {
        return;
    }
    // A shot refused for want of a free one still restarts the cooldown.
    laserCooldown = 0.0f;
    LaserBeam* shot = nullptr;
    if (!TakeLaserShot(shot)) {
        return;
    }
    if (SpriteRenderer* sprite = shot->GetOwner()->sprite) {
        sprite->SetColor(tintColor.x, tintColor.y, tintColor.z, tintColor.w);
    }
    ReportShot(lookUpCamera);
    Transform* transform = GetOwner()->GetTransform();
    transform->UpdateWorld();
    Vec3 start = transform->WorldTranslation;
    start.x += sliding ? SlidingShotX : 0.0f;
    start.y += ActionBase() - transform->Translation.y + (sliding ? SlidingShotY : ShotHeight);
    shot->Launch(start.x, start.y, start.z, angle, velocityX, velocityY);
    PlaySound("Merrisel SFX/Laser");
}

void PlayerController::ThrowHead() {
    IEntity* head = headEntity.Get();
    if (head == nullptr) {
        return;
    }
    IEntity* owner = GetOwner();
    SetAnimationState("Runner_Throw", false, false);
    rigidBody->Velocity = {};
    PlaySound("Merrisel SFX/ThrowHead");

    SetVisibleWithChildren(HeadPart(), false, 1);
    for (FlashAnimator* animator : LiveAnimators()) {
        animator->ResetToIdle();
    }

    hasControl = false;
    owner->RemoveChild(head);
    if (HeadController* controller = head->headController) {
        controller->Throw();
    }
    if (auto* headCollision = static_cast<TileMapCollision*>(head->GetComponent(ComponentType::TileMapCollision))) {
        headCollision->Enabled = true;
        headCollision->Small = false;
    }
    const Vec3& translation = owner->GetTransform()->Translation;
    const float headHeight = translation.y + HeadThrowHeight;
    head->GetTransform()->Translation = {translation.x, headHeight, translation.z};
    // Whoever follows the head this frame, the camera script among them, sees it where it flies from.
    head->GetTransform()->UpdateWorld();
    if (RigidBody* headBody = head->rigidBody) {
        headBody->Position = {translation.x, headHeight};
        headBody->Velocity = {10.0f, 15.0f};
        headBody->UsesGravity = true;
    }
    FactoryAccess::Instance->CameraRemoveTarget(owner);
    FactoryAccess::Instance->CameraAddTarget(head);
    FactoryAccess::Instance->RemoveGrabTarget(owner);
    FactoryAccess::Instance->AddGrabTarget(head);
    FadeColorTo(White);
    SetVisibleWithChildren(head, true);
    headEntity = EntityRef();
}

void PlayerController::WaitToRestart(float dt) {
    if (!restartsLevel) {
        return;
    }
    deathTimer += dt;
    if (deathTimer > RestartDelay) {
        // The level flow loads the stored next level: this one, or the last checkpoint's.
        RequestLevelChange();
    }
}

void PlayerController::Die() {
    if (!alive) {
        return;
    }
    alive = false;
    // Only the death of the body that the player steers starts the level again; a body left
    // behind by its thrown head dies alone.
    restartsLevel = hasControl;
    hasControl = false;
    IEntity* owner = GetOwner();
    owner->Hide();
    FactoryAccess::Instance->RemoveGrabTarget(owner);
    // What is left of the body stays where it died, out of every contact, for the view to
    // linger on until the level starts again.
    if (rigidBody != nullptr) {
        rigidBody->Velocity = {};
        rigidBody->UsesGravity = false;
        rigidBody->enabled = false;
    }
    BurstIntoParts();
}

void PlayerController::Explode() {
    BurstIntoParts();
    hasControl = false;
    QueueDestroy(GetOwner());
}

void PlayerController::BurstIntoParts() {
    ForgetFinishedSlideDust();
    if (slideDust != nullptr) {
        // The cloud goes at once, with the lists that hold it.
        DestroyComponent(slideDust);
        slideDust = nullptr;
    }
    while (!animators.empty()) {
        FlashAnimator* animator = animators.back().Get();
        animators.pop_back();
        if (animator == nullptr) {
            continue;
        }
        animator->destroyAfterDelay = true;
        IEntity* part = animator->GetOwner();
        part->DetachAtWorldPosition();
        // It falls as large as it is drawn, so that it lies where it shows.
        const Vec2 halfSize = DrawnHalfSize(*part->GetTransform());
        auto* box = new AABB(part);
        box->SetHalfSize(halfSize.x, halfSize.y);
        auto* body = new RigidBody(part, box);
        if (part->AddComponent(ComponentType::AABB, box)) {
            box->Initialize();
        } else {
            delete box;
        }
        if (part->AddComponent(ComponentType::RigidBody, body)) {
            body->Initialize();
            body->Velocity = PartLaunchVelocity;
        } else {
            delete body;
        }
        // Like every falling body, the parts land on the level's tiles.
        auto* tiles = new TileMapCollision(part, FactoryAccess::Instance->GetLevelGrid());
        tiles->FootDepth = halfSize.y;
        if (!part->AddComponent(ComponentType::TileMapCollision, tiles)) {
            delete tiles;
        }
    }
    exploded = true;
}

void PlayerController::ThrowHeadAndExplode() {
    ThrowHead();
    Explode();
}

void PlayerController::OnCollision(IEntity* other) {
    if (HasComponent(*other, MovingPlatformSlot) && jumpTimer > LandingDelay) {
        jumpState = OnPlatform;
        jumpTimer = 0.0f;
    }
    if (std::any_of(std::begin(LandingSlots), std::end(LandingSlots), [other](int slot) { return HasComponent(*other, slot); }) &&
        jumpTimer > LandingDelay) {
        jumpState = Grounded;
        jumpTimer = 0.0f;
    } else if (!other->GetMivraComponent(TubeEndClass).IsNull()) {
        EnterTube();
    }
    if (HasComponent(*other, KillZoneSlot)) {
        Die();
    }
}

void PlayerController::EnterTube() {
    rigidBody->enabled = false;
    hasControl = false;
    for (FlashAnimator* animator : LiveAnimators()) {
        animator->ResetToIdle();
    }
    if (IEntity* head = HeadPart()) {
        for (IEntity* child : head->GetChildren()) {
            child->Visible = false;
        }
    }
}

void PlayerController::SetAnimationState(const std::string& state, bool lock, bool force) {
    const std::vector<FlashAnimator*> live = LiveAnimators();
    if (live.empty() || (!force && live.front()->animationLocked)) {
        return;
    }
    for (FlashAnimator* animator : live) {
        animator->SetState(state, true);
        animator->animationLocked = lock;
    }
}

void PlayerController::ApplyTint() {
    if (animators.empty()) {
        return;
    }
    const auto tint = [this](IEntity* object) {
        if (object != nullptr && object->sprite != nullptr) {
            object->sprite->SetColor(tintColor.x, tintColor.y, tintColor.z, tintColor.w);
        }
    };
    tint(GetOwner());
    for (const size_t index : TintedParts) {
        const FlashAnimator* animator = index < animators.size() ? animators[index].Get() : nullptr;
        if (animator != nullptr) {
            tint(animator->GetOwner());
        }
    }
    if (IEntity* head = HeadPart()) {
        for (IEntity* child : head->GetChildren()) {
            tint(child);
        }
    }
}

void PlayerController::AddAnimator(FlashAnimator* animator) { animators.emplace_back(animator); }

IEntity* PlayerController::HeadPart() const {
    const FlashAnimator* animator = HeadPartIndex < animators.size() ? animators[HeadPartIndex].Get() : nullptr;
    return animator != nullptr ? animator->GetOwner() : nullptr;
}

std::vector<FlashAnimator*> PlayerController::LiveAnimators() const {
    std::vector<FlashAnimator*> live;
    for (const ComponentRef<FlashAnimator>& animator : animators) {
        if (FlashAnimator* part = animator.Get()) {
            live.push_back(part);
        }
    }
    return live;
}

void PlayerController::FadeColorTo(Vec4 colour) {
    Action::PointerProperty(Action::GetSequence(GetOwner()->Actions), &tintColor, colour, FadeDuration, FadeEase);
}

void PlayerController::ShowBody() { SetVisibleWithChildren(GetOwner(), true); }

void PlayerController::ShowDockedHead() {
    if (IEntity* head = headEntity.Get()) {
        SetVisibleWithChildren(head, false);
        SetVisibleWithChildren(HeadPart(), true, 1);
    }
}

bool PlayerController::TakeLaserShot(LaserBeam*& out) {
    for (LaserPoolEntry& entry : laserPool) {
        if (entry.available && entry.shot != nullptr) {
            entry.available = false;
            out = entry.shot;
            return true;
        }
    }
    return false;
}

void PlayerController::ReturnLaserShot(LaserBeam* shot) {
    for (LaserPoolEntry& entry : laserPool) {
        if (entry.shot == shot) {
            entry.available = true;
        }
    }
}

void PlayerController::ForgetLaserShot(LaserBeam* shot) {
    for (LaserPoolEntry& entry : laserPool) {
        if (entry.shot == shot) {
            entry = {};
        }
    }
}

int PlayerController::GetControllerNumber() const { return padListener->GetControllerNumber(); }

void PlayerController::SetControllerNumber(int controllerNumber) { padListener->SetControllerNumber(controllerNumber); }

bool PlayerController::IsOnGround() const { return tileMapCollision != nullptr && tileMapCollision->IsOnGround(); }

void PlayerController::PlaySound(const char* key) {
    if (auto* emitter = static_cast<SoundEmitter*>(GetOwner()->GetComponent(ComponentType::SoundEmitter))) {
        emitter->Stop();
        emitter->Play(key);
    }
}

void PlayerController::OnCanShoot(Mivra::EventData*) { canShoot = true; }

void PlayerController::OnCantShoot(Mivra::EventData*) { canShoot = false; }
