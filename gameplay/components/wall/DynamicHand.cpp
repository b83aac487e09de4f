/*
 * Runs one claw through the cycle home, outgoing, returning and home again. A launch fixes the
 * path and the launch point; each Update while outgoing moves the claw along a sine wave, drops
 * links and looks for something to take, and each one while returning pulls claw, load and links
 * toward the wall. ReturnHome then frees the claw and settles what becomes of the load. The caller
 * must mark the claw busy for a launch, because an idle Update pins the claw to the wall and hides
 * it.
 */
#include "gameplay/components/wall/DynamicHand.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/wall/WallMessage.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "gameplay/components/HeadController.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "gameplay/components/TileMapDetection.hpp"
#include "gameplay/components/wall/WallComp.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "presentation/sound/SoundEmitter.hpp"

#include <cmath>

namespace {

constexpr float Pi = 3.14159265f;
constexpr float DegreesPerRadian = 180.0f / Pi;

// A throw at a point reaches past it.
constexpr float PointThrowReach = 1.4f;
// The claw covers its path in this fraction of its longest time out.
constexpr float PathTimeFraction = 0.38f;
// A claw takes a grab target this near.
constexpr float GrabReach = 1.0f;
// Home: within this of the wall, or this far behind it.
constexpr float HomeReach = 1.0f;
constexpr float HomeBehind = 3.0f;
// Going back, at a fraction of the wall's speed, or at a speed of its own without a wall.
constexpr float RunnerReturnFactor = 0.85f;
constexpr float RunnerReturnSpeed = 5.95f;
constexpr float ReturnFactor = 1.65f;
constexpr float ReturnSpeed = 7.0f;
constexpr float LinkRetractFactor = 1.5f;
constexpr float RunnerGrabDelay = 1.5f;  // the wall waits after a runner burst

constexpr const char* OpenState = "idle";
constexpr const char* ClosedState = "Closed";
constexpr const char* MetalSound = "Merrisel SFX/TenticleGrabMetal";
constexpr const char* StoneSound = "Merrisel SFX/TenticleGrabStone";
constexpr const char* LinkName = "Link";
constexpr const char* LinkTexture = "Segment.png";
constexpr uint32_t OpaqueWhite = 0xFFFFFFFF;
constexpr float LinkWidening = 1.2f;
constexpr float LinkThinning = 0.5f;

// The unit vector from one point toward another in the plane; none when they meet.
Vec2 Toward(const Vec3& from, const Vec3& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    return length > 0.0f ? Vec2{dx / length, dy / length} : Vec2{};
}

void QueueDestroy(const IEntity* object) { FactoryAccess::Instance->DestroyObject(object->GetId()); }

}  // namespace

DynamicHand::DynamicHand(IEntity* clawObject, IEntity* anchor)
    : IComponent(ComponentType::DynamicHand, clawObject, "component", true),
      CollisionDelegate(clawObject),
      anchorPosition(anchor->GetTransform()->Translation),
      anchor(anchor) {}

// The components are looked up once, so they have to be on the object before this call; what is
// absent then stays null, and a claw without tile detection skips the tile search for good.
bool DynamicHand::Initialize() {
    tileDetection = static_cast<TileMapDetection*>(GetOwner()->GetComponent(ComponentType::TileMapDetection));
    IEntity* wallObject = anchor.Get();
    wall = wallObject != nullptr ? static_cast<WallComp*>(wallObject->GetComponent(ComponentType::WallComp)) : nullptr;
    rigidBody = static_cast<RigidBody*>(GetOwner()->GetComponent(ComponentType::RigidBody));
    if (rigidBody != nullptr) {
        Register();
    }
    return true;
}

const Vec3& DynamicHand::AnchorPosition() const {
    const IEntity* wallObject = anchor.Get();
    return wallObject != nullptr ? wallObject->GetTransform()->Translation : anchorPosition;
}

void DynamicHand::LaunchAt(IEntity* object) {
    target = EntityRef(object);
    const Vec3& goal = object->GetTransform()->Translation;
    const Vec3& from = AnchorPosition();
    Launch(PlanarDistance(GetOwner()->GetTransform()->Translation, goal), goal.x - from.x, goal.y - from.y);
}

// With no target set, the outgoing claw takes a grab target it comes near. A point 10 units away
// gives a path of 14.
void DynamicHand::LaunchAtPoint(float x, float y, float z) {
    target = EntityRef();
    const Vec3& from = AnchorPosition();
    Launch(PointThrowReach * PlanarDistance(GetOwner()->GetTransform()->Translation, {x, y, z}), x - from.x, y - from.y);
}

void DynamicHand::Launch(float length, float dx, float dy) {
    pathLength = length;
    // A throw of no length runs straight; one straight up or down keeps its direction.
    waveNumber = length > 0.0f ? 2.0f * Pi / length : 0.0f;
    launchPoint = AnchorPosition();
    pathX = launchPoint.x;
    if (dx != 0.0f) {
        angle = std::atan(dy / dx);
    } else {
        angle = dy > 0.0f ? Pi / 2.0f : (dy < 0.0f ? -Pi / 2.0f : 0.0f);
    }
    // Only the references are dropped here, not the link objects, so the chain of the last throw
    // must already be destroyed; ReturnHome and LoseAnchor do that before they clear busy.
    links = {};
    state = Outgoing;
    elapsed = 0.0f;
    held = EntityRef();
    stone = false;
    linkCount = 0;
    if (SpriteRenderer* sprite = GetOwner()->sprite) {
        sprite->ChangeSprite(OpenState);
    }
}

void DynamicHand::Update(float dt) {
    if (anchor.Get() == nullptr) {
        LoseAnchor();
        return;
    }
    IEntity* claw = GetOwner();
    Vec3& position = claw->GetTransform()->Translation;
    if (!busy) {
        position = AnchorPosition();
        claw->Hide();
        return;
    }
    claw->Show();
    elapsed += dt;
    if (state == Returning) {
        Return(dt);
        return;
    }
    if (state != Outgoing) {
        return;
    }
    StepPath();
    // A claw with tile detection takes a near grab target even on its way to another object; one
    // without does so only when its own target is missing or already claimed.
    if (tileDetection != nullptr) {
        if (TryGrabTile()) {
            return;
        }
        if (held.Get() == nullptr) {
            if (IEntity* grabbed = FactoryAccess::Instance->ClaimNearestGrabTarget(position.x, position.y, position.z)) {
                TakeHeld(grabbed);
                Close(MetalSound);
                return;
            }
        }
    }
    // A throw at a table entry reads the entry anew at each step, so a cleared entry sends the
    // claw back empty and a refilled one becomes the new target, though the path stays. Index -1
    // keeps the target given at launch.
    if (WallComp* thrower = wall.Get(); targetIndex != -1 && thrower != nullptr) {
        IEntity* entry = targetIndex >= 0 && targetIndex < WallComp::GrabTableSize ? thrower->GetGrabTable()[targetIndex].entity.Get() : nullptr;
        target = EntityRef(entry);
        if (entry == nullptr) {
            state = Returning;
            return;
        }
    }
    IEntity* goal = target.Get();
    if (goal == nullptr || goal->grabClaimed) {
        if (held.Get() == nullptr) {
            if (IEntity* grabbed = FactoryAccess::Instance->ClaimNearestGrabTarget(position.x, position.y, position.z)) {
                TakeHeld(grabbed);
                Close(MetalSound);
            }
        }
    } else if (PlanarDistance(position, goal->GetTransform()->Translation) < TargetReach) {
        Close(MetalSound);
        TakeHeld(goal);
        goal->grabClaimed = true;
    }
    // Range counts from where the wall stood at the throw. A path of 10 runs at about 22 units a
    // second and reaches the default range of 22 after about 1 second; a path of 5 gets about 13
    // units before the 1.2 seconds are over.
    if (PlanarDistance(position, launchPoint) >= range || elapsed > outgoingTime) {
        state = Returning;
    }
}

// The path is computed as a sine wave along x and then turned by angle around the wall, so the
// wave follows the direction of the throw.
void DynamicHand::StepPath() {
    Transform& transform = *GetOwner()->GetTransform();
    const Vec3 from = transform.Translation;
    const Vec3& wallPosition = AnchorPosition();
    // The factors 100 and 0.01 cancel out: the claw covers pathLength in 1.2 * 0.38 = 0.456
    // seconds, so with a length of 10 it is 5 units along after 0.228 seconds. It keeps going past
    // the end until Update turns it back.
    pathX = launchPoint.x + (elapsed * 100.0f / (outgoingTime * PathTimeFraction)) * pathLength * 0.01f;
    const float phase = waveNumber * pathX;
    const float v = std::sin(phase) * amplitude + launchPoint.y;
    const float slope = std::atan(std::cos(phase) * amplitude * waveNumber);
    const float rotation = (angle + slope) * DegreesPerRadian;
    transform.Rotation.z = rotation;
    // The chain moves with the wall.
    const float wallMoveX = wallPosition.x - anchorPosition.x;
    const float wallMoveY = wallPosition.y - anchorPosition.y;
    for (const EntityRef& linkRef : links) {
        if (IEntity* link = linkRef.Get()) {
            link->GetTransform()->Translation.x += wallMoveX;
            link->GetTransform()->Translation.y += wallMoveY;
        }
    }
    // Stored only after the links moved; storing it earlier would make the wall's movement zero
    // and leave the chain behind.
    anchorPosition = wallPosition;
    const float u = pathX - wallPosition.x;
    const float w = v - wallPosition.y;
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    transform.Translation.x = wallPosition.x + cosine * u - sine * w;
    transform.Translation.y = wallPosition.y + sine * u + cosine * w;
    travelled += PlanarDistance(from, transform.Translation);
    previousPosition = from;
    if (linkCount == 0 || travelled > LinkSpacing) {
        AddLink({previousPosition.x, previousPosition.y, previousPosition.z - 1.0f}, rotation);
        travelled = 0.0f;
    }
}

bool DynamicHand::TryGrabTile() {
    IEntity* tile = nullptr;
    if (tileDetection->SenseOwnTile(tile) == 0 || tile == nullptr) {
        return false;
    }
    Close(StoneSound);
    stone = true;
    tileDetection->BreakTile(false);
    tile->grabClaimed = true;
    if (tile->sprite != nullptr) {
        tile->sprite->ToggleTileMode();
    }
    TakeHeld(tile);
    return true;
}

void DynamicHand::TakeHeld(IEntity* object) { held = EntityRef(object); }

// The claws of a wall share its sound emitter, so the running sound is stopped before the new one
// starts. Without an emitter the claw still closes and turns back.
void DynamicHand::Close(const char* sound) {
    const IEntity* wallObject = anchor.Get();
    if (SoundEmitter* emitter = wallObject != nullptr ? wallObject->soundEmitter : nullptr) {
        emitter->Stop();
        emitter->Play(sound);
    }
    if (SpriteRenderer* sprite = GetOwner()->sprite) {
        sprite->ChangeSprite(ClosedState);
    }
    state = Returning;
}

void DynamicHand::Return(float dt) {
    Vec3& position = GetOwner()->GetTransform()->Translation;
    const Vec3& home = AnchorPosition();
    const Vec2 direction = Toward(position, home);
    IEntity* carried = held.Get();
    const bool carriesRunner = carried != nullptr && carried->GetComponent(ComponentType::PlayerController) != nullptr;
    const WallComp* thrower = wall.Get();
    float speed = 0.0f;
    // A runner is dragged more slowly than other loads: at a wall speed of 4 it comes back at 3.4
    // units a second, a tile or an empty claw at 6.6.
    if (carriesRunner) {
        speed = thrower != nullptr ? thrower->GetSpeed() * RunnerReturnFactor : RunnerReturnSpeed;
    } else {
        speed = thrower != nullptr ? thrower->GetSpeed() * ReturnFactor : ReturnSpeed;
    }
    position.x += direction.x * speed * dt;
    position.y += direction.y * speed * dt;
    if (carried != nullptr) {
        carried->GetTransform()->Translation = position;
        if (carried->rigidBody != nullptr) {
            carried->rigidBody->Position = {position.x, position.y};
        }
    }
    RetractLinks(dt);
    // The second test catches a claw that the moving wall has passed, for instance at x 6.5 with
    // the wall at 10.
    if (PlanarDistance(position, home) < HomeReach || position.x < home.x - HomeBehind) {
        ReturnHome();
    }
}

// Beyond 25 links, or when no object could be made, the claw flies on without adding to its chain.
// linkCount serves as the next free index, which works because links are added only on the way out
// and retracted only on the way back.
void DynamicHand::AddLink(const Vec3& position, float rotation) {
    if (linkCount >= MaxLinks) {
        return;
    }
    IEntity* link = FactoryAccess::Instance->CreateSpriteObject(LinkName, LinkTexture, position.x, position.y, position.z, OpaqueWhite, false);
    if (link == nullptr) {
        return;
    }
    Transform& transform = *link->GetTransform();
    transform.Rotation.z = rotation;
    transform.Scale.y *= LinkThinning;
    transform.Scale.x *= LinkWidening;
    links[linkCount] = EntityRef(link);
    ++linkCount;
}

void DynamicHand::RetractLinks(float dt) {
    const Vec3& home = AnchorPosition();
    for (EntityRef& linkRef : links) {
        IEntity* link = linkRef.Get();
        if (link == nullptr) {
            continue;
        }
        Vec3& position = link->GetTransform()->Translation;
        const Vec2 direction = Toward(position, home);
        position.x += direction.x * linkSpeed * LinkRetractFactor * dt;
        position.y += direction.y * linkSpeed * LinkRetractFactor * dt;
        if (PlanarDistance(position, home) < HomeReach) {
            QueueDestroy(link);
            // The entry is cleared in place and the array is not closed up, so from here on
            // linkCount no longer tells where the live links are.
            linkRef = EntityRef();
            --linkCount;
        }
    }
}

void DynamicHand::DestroyLinks() {
    for (EntityRef& linkRef : links) {
        if (IEntity* link = linkRef.Get()) {
            QueueDestroy(link);
        }
        linkRef = EntityRef();
    }
    linkCount = 0;
}

// Runs at every update once the wall object is gone, so it has to be repeatable: after the first
// time there is nothing left to free. Giving up the claim lets something else take the object.
void DynamicHand::LoseAnchor() {
    DestroyLinks();
    if (IEntity* carried = held.Get()) {
        carried->grabClaimed = false;
    }
    held = EntityRef();
    target = EntityRef();
    busy = false;
    state = Home;
    GetOwner()->Hide();
}

void DynamicHand::Release() { DestroyLinks(); }

void DynamicHand::ReturnHome() {
    Transform& transform = *GetOwner()->GetTransform();
    state = Home;
    transform.Rotation.z = 0.0f;
    transform.Translation = AnchorPosition();
    DestroyLinks();
    busy = false;
    IEntity* carried = held.Get();
    WallComp* thrower = wall.Get();
    FactoryAccess& factory = *FactoryAccess::Instance;
    if (carried != nullptr) {
        auto* runner = dynamic_cast<PlayerController*>(carried->GetComponent(ComponentType::PlayerController));
        // A runner without control falls through to the later cases: it is kept if it has a
        // headController and destroyed otherwise.
        if (runner != nullptr && runner->hasControl) {
            carried->grabClaimed = true;
            runner->ThrowHeadAndExplode();
            if (thrower != nullptr) {
                thrower->SetStartDelay(RunnerGrabDelay);
            }
        } else if (HeadController* head = carried->headController) {
            if (thrower != nullptr) {
                thrower->AddTarget(carried);
            }
            factory.CameraRemoveTarget(carried);
            factory.RemoveGrabTarget(carried);
            carried->grabClaimed = true;
            factory.CameraDropOutHead(head->GetControllerNumber());
        } else {
            factory.CameraRemoveTarget(carried);
            factory.RemoveGrabTarget(carried);
            factory.DestroyObject(carried->GetId());
        }
        held = EntityRef();
        return;
    }
    IEntity* goal = target.Get();
    // The claw came back empty. Unless something claimed the target, its table entry is unmarked
    // so that the wall may throw at it again; with an index of -1 the wall ignores the message.
    if ((goal == nullptr || !goal->grabClaimed) && MessageDispatcher::Instance != nullptr) {
        WallMessage again(WallMessage::UnmarkGrabEntry);
        again.slotIndex = targetIndex;
        MessageDispatcher::Instance->Send(&again);
    }
}
