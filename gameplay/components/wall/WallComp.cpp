/*
 * Drives the chasing wall and the claws it throws. Initialize builds claws, images and cage swings
 * and registers the listener, through which outside requests arrive as messages. After Start has
 * slid the wall in, Update moves it toward the level's end and lets UpdateGrabs throw free claws
 * at entries of the grab table or at random points. An entry is marked when the wall reaches out
 * for it, and a message from a claw that returns empty can unmark it. A joining pilot ends the
 * automatic chase and is handed to the WallController.
 */
#include "gameplay/components/wall/WallComp.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelGrid.hpp"
#include "engine/data/SettingLookup.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/wall/WallMessage.hpp"
#include "gameplay/actions/Action.hpp"
#include "gameplay/actions/ActionSequence.hpp"
#include "gameplay/components/HeadController.hpp"
#include "gameplay/components/PlayerController.hpp"
#include "gameplay/components/TileMapDetection.hpp"
#include "gameplay/components/wall/DynamicHand.hpp"
#include "gameplay/components/wall/WallController.hpp"
#include "gameplay/components/wall/WallEffects.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "gameplay/physics/TileMapCollision.hpp"
#include "platform/os/Random.hpp"
#include "presentation/graphics/Camera.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "presentation/sound/SoundEmitter.hpp"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr uint32_t OpaqueWhite = 0xFFFFFFFF;
constexpr const char* ClawName = "hand";
constexpr const char* OpenClawTexture = "Claw-Open.png";
constexpr const char* ClosedClawTexture = "Claw-Closed.png";
constexpr float PilotClawScale = 0.85f;

// The images: the body, then three cages, each turned and scaled as it hangs on the wall; the
// second cage hangs one unit further back.
constexpr const char* ImageName = "WallImage";
struct WallImage {
    const char* texture;
    float depthOffset;
    float rotation;
    float scale;
};
// The order matters: Update tints image 0, the body, and Initialize gives a swing to images 1 to 3
// only, image 1 taking the first entry of CageSwings.
constexpr WallImage Images[] = {
    {"KDBody.png", 0.0f, -15.0f, 11.25f},
    {"KDPrison.png", 0.0f, -25.0f, 10.125f},
    {"KDPrison.png", -1.0f, -50.0f, 10.875f},
    {"KDPrison.png", 0.0f, -10.0f, 11.25f},
};
// How each cage swings: its pause at each end, the duration of each swing, the swing and the
// extra swing, in degrees.
constexpr WallEffects::Swing CageSwings[] = {{0.15f, 2.5f, 4.5f, 4.0f}, {0.15f, 1.75f, 5.0f, 3.5f}, {0.15f, 1.5f, 2.75f, 4.0f}};
// The images hang left of and above the wall's place, the body in front of the cages; while
// the wall follows a grab target they are drawn far in front.
constexpr float ImageOffsetX = -2.5f;
constexpr float ImageOffsetY = 1.0f;
constexpr std::array<float, 4> ImageDepths{-0.1f, -0.2f, -0.3f, -0.4f};
constexpr std::array<float, 4> FollowingDepths{-8.0f, -8.0f, -8.0f, -8.0f};

// Start: the wall appears this far left of and above the camera and slides in.
constexpr float StartLeftOfCamera = 35.0f;
constexpr float StartAboveCamera = 10.0f;
constexpr float SlideDistance = 25.0f;
constexpr float SlideDuration = 2.25f;
constexpr float SlidePause = 0.35f;
constexpr int SlideEase = 2;
constexpr float ChaseMusic = 4.0f;

constexpr float FollowPull = 0.15f;  // of the x gap to the followed target, per second
constexpr float FollowRise = 0.35f;  // of the y gap, per second
// The wall stops this far past the level's end point.
constexpr float EndOvershoot = 5.0f;
// A random claw goes every tenth of a second, 10 to 15 units ahead and from 40 units below to 5
// above the wall.
constexpr float RandomClawInterval = 0.1f;
constexpr float RandomAhead = 10.0f;
constexpr float RandomAheadSpread = 5.0f;
constexpr float RandomBelow = 40.0f;
constexpr float RandomHeightSpread = 45.0f;

constexpr float FadeDuration = 1.0f;
constexpr int FadeEase = 2;
constexpr Vec4 White{255.0f, 255.0f, 255.0f, 1.0f};

}  // namespace

void WallListener::OnMessage(const Message* message) {
    const auto& request = *static_cast<const WallMessage*>(message);
    switch (request.subtype) {
    case WallMessage::Start: wall->Start(); break;
    case WallMessage::Stop: wall->Stop(); break;
    case WallMessage::SetStartDelay: wall->SetStartDelay(request.value); break;
    case WallMessage::ForgetGrabTarget: wall->ForgetGrabTarget(request.entity); break;
    case WallMessage::UnmarkGrabEntry: wall->UnmarkEntry(request.slotIndex); break;
    case WallMessage::ReserveClaw: wall->SendReserveClaw(request.entity); break;
    case WallMessage::PilotJoins: wall->OnPilotJoins(request.entity); break;
    case WallMessage::ReleaseHeld: wall->ReleaseHeld(request.entity); break;
    default: break;
    }
}

void MakeClaws(IEntity& wallObject, WallClaws& claws, bool pilotClaws) {
    FactoryAccess& factory = *FactoryAccess::Instance;
    const Vec3& position = wallObject.GetTransform()->Translation;
    for (ComponentRef<DynamicHand>& claw : claws) {
        IEntity* object = factory.CreateSpriteObject(ClawName, OpenClawTexture, position.x, position.y, position.z, OpaqueWhite, false);
        if (object == nullptr) {
            continue;
        }
        if (object->sprite != nullptr) {
            object->sprite->AddSprite(factory.GetSprite(ClosedClawTexture));
        }
        if (pilotClaws) {
            Vec3& scale = object->GetTransform()->Scale;
            scale = {scale.x * PilotClawScale, scale.y * PilotClawScale, scale.z * PilotClawScale};
        }
        auto* hand = new DynamicHand(object, &wallObject);
        // The moment of Initialize decides what the claw finds: the wall's own claws run it before
        // the tile detection is attached and so take no tiles, while pilot claws run it afterwards
        // and do.
        if (!pilotClaws) {
            hand->Initialize();
        }
        object->AddComponent(ComponentType::DynamicHand, hand);
        object->AddComponent(ComponentType::TileMapDetection, new TileMapDetection(object, factory.GetLevelGrid(), &factory.GetObjects()));
        if (pilotClaws) {
            hand->Initialize();
        }
        claw = hand;
    }
}

std::array<DynamicHand*, WallComp::ClawCount> LiveClaws(const WallClaws& claws) {
    std::array<DynamicHand*, WallComp::ClawCount> live{};
    for (size_t index = 0; index < claws.size(); ++index) {
        live[index] = claws[index].Get();
    }
    return live;
}

WallComp::WallComp(IEntity* owner)
    : IComponent(ComponentType::WallComp, owner, "component", true), listener(this, std::make_unique<WallListener>(this)) {
    FloatSetting("___ WALL SETTINGS ___");
    speed = FloatSetting("Wall Movement Speed");
}

WallComp::~WallComp() {
    // Another wall may have taken the factory's pointer meanwhile, so it is cleared only if it
    // still names this one. The factory can already be gone.
    if (FactoryAccess::Instance != nullptr && FactoryAccess::Instance->GetWall() == this) {
        FactoryAccess::Instance->SetWall(nullptr);
    }
}

bool WallComp::Initialize() {
    IEntity* owner = GetOwner();
    MakeClaws(*owner, claws, false);
    grabTable = {};
    listener.Register(WallMessageType);
    FactoryAccess& factory = *FactoryAccess::Instance;
    const Vec3& position = owner->GetTransform()->Translation;
    for (size_t index = 0; index < images.size(); ++index) {
        const WallImage& image = Images[index];
        IEntity* object = factory.CreateSpriteObject(ImageName, image.texture, position.x, position.y, position.z + image.depthOffset, OpaqueWhite, false);
        images[index] = EntityRef(object);
        if (object == nullptr) {
            continue;
        }
        Transform& transform = *object->GetTransform();
        transform.Rotation.z = image.rotation;
        transform.Scale.x = image.scale;
        transform.Scale.y = image.scale;
        if (index > 0) {
            if (WallEffects* swing = PlaceComponent(*object, ComponentType::WallEffects, new WallEffects(object, CageSwings[index - 1]))) {
                swing->Initialize();
            }
        }
    }
    owner->Hide();
    startX = position.x;
    return true;
}

void WallComp::Release() { listener.Release(); }

std::array<DynamicHand*, WallComp::ClawCount> WallComp::GetClaws() const { return LiveClaws(claws); }

std::array<IEntity*, 4> WallComp::GetImages() const {
    std::array<IEntity*, 4> live{};
    for (size_t index = 0; index < images.size(); ++index) {
        live[index] = images[index].Get();
    }
    return live;
}

// Tint, images and held objects are refreshed before the early returns, so they stay right while
// the wall waits, slides in or is stopped.
void WallComp::Update(float dt) {
    IEntity* owner = GetOwner();
    Vec3& position = owner->GetTransform()->Translation;
    if (IEntity* body = images[0].Get(); body != nullptr && body->sprite != nullptr) {
        body->sprite->SetColor(colour.x, colour.y, colour.z, colour.w);
    }
    PlaceImages(ImageDepths);
    for (const EntityRef& slot : held) {
        IEntity* object = slot.Get();
        if (object != nullptr && object->rigidBody != nullptr) {
            object->rigidBody->Position = {position.x, position.y};
        }
    }
    // The update in which the delay runs out still returns, so movement starts with the next one.
    if (startDelay > 0.0f) {
        startDelay -= dt;
        if (startDelay < 0.0f) {
            startDelay = 0.0f;
        }
        return;
    }
    // Start sets running at once, so the sequence is tested too: the wall begins its chase only
    // when the slide of 2.25 seconds and the pause of 0.35 are over. Any other tween on the
    // sequence holds it up the same way.
    if (!running || (owner->Actions != nullptr && ActionSequence::Of(*owner)->IsRunning())) {
        return;
    }
    randomClawTimer += dt;
    const IEntity* followed = FactoryAccess::Instance->FindLastGrabTargetInRange(position.x, position.y, position.z);
    if (followed == nullptr) {
        position.x += *speed * dt;
        // The images were placed before this move, so they are shifted by the same step to keep
        // them from trailing one update behind.
        for (const EntityRef& imageRef : images) {
            if (IEntity* image = imageRef.Get()) {
                image->GetTransform()->Translation.x += *speed * dt;
            }
        }
    } else {
        const Vec3& target = followed->GetTransform()->Translation;
        followY = target.y;
        // With the target 10 units ahead the pull adds 1.5 units a second to the wall's speed, and
        // with the target 10 units higher the wall climbs at 3.5. A target behind the wall slows
        // it down.
        position.x += (*speed + (target.x - position.x) * FollowPull) * dt;
        PlaceImages(FollowingDepths);
        position.y += (followY - position.y) * FollowRise * dt;
    }
    if (position.x > EndOvershoot + FactoryAccess::Instance->LevelEndPoint.x) {
        running = false;
    }
    UpdateGrabs();
}

void WallComp::PlaceImages(const std::array<float, 4>& depths) {
    const Vec3& position = GetOwner()->GetTransform()->Translation;
    for (size_t index = 0; index < images.size(); ++index) {
        if (IEntity* image = images[index].Get()) {
            image->GetTransform()->Translation = {position.x + ImageOffsetX, position.y + ImageOffsetY, depths[index]};
        }
    }
}

// Throws at most one claw per call. The lowest entry that is unmarked and within GrabReach goes
// first, and a random claw is considered only when there is no such entry.
void WallComp::UpdateGrabs() {
    const Vec3& position = GetOwner()->GetTransform()->Translation;
    for (size_t index = 0; index < grabTable.size(); ++index) {
        GrabEntry& entry = grabTable[index];
        IEntity* candidate = entry.marked ? nullptr : entry.entity.Get();
        if (candidate == nullptr || PlanarDistance(candidate->GetTransform()->Translation, position) >= GrabReach) {
            continue;
        }
        // Marked even when no claw is free: only an unmark makes it a candidate again.
        entry.marked = true;
        // The search ends before ReserveClawStart, so the reserve claws stay free for
        // SendReserveClaw.
        if (DynamicHand* claw = FreeClaw(0, ReserveClawStart)) {
            claw->MarkBusy();
            // The index lets the claw look its target up again at each step and name the entry to
            // unmark when it returns empty.
            claw->targetIndex = static_cast<int>(index);
            claw->LaunchAt(candidate);
        }
        return;
    }
    if (randomClawTimer <= RandomClawInterval) {
        return;
    }
    DynamicHand* claw = FreeClaw(0, ReserveClawStart);
    if (claw == nullptr) {
        return;
    }
    // These two draws are thrown away but still advance the generator, so removing them would
    // change the numbers drawn after them.
    Platform::rand();
    Platform::rand();
    // A draw at half of RandMax gives 2.5 here and 22.5 for the height, which puts the point 12.5
    // units ahead of the wall and 17.5 below it.
    const float ahead = static_cast<float>(Platform::rand()) * RandomAheadSpread / Platform::RandMax;
    const float height = static_cast<float>(Platform::rand()) * RandomHeightSpread / Platform::RandMax;
    claw->MarkBusy();
    claw->targetIndex = -1;
    claw->LaunchAtPoint(position.x + ahead + RandomAhead, position.y + height - RandomBelow, 0.0f);
    // Reset only after a throw: when no claw was free, the timer stays past the interval and a
    // random claw can go as soon as one is.
    randomClawTimer = 0.0f;
}

DynamicHand* WallComp::FreeClaw(int first, int end) const {
    for (int index = first; index < end; ++index) {
        DynamicHand* claw = claws[index].Get();
        if (claw != nullptr && !claw->IsBusy()) {
            return claw;
        }
    }
    return nullptr;
}

void WallComp::Start() {
    Vec3& position = GetOwner()->GetTransform()->Translation;
    const Vec3 camera = GraphicsManager::Instance != nullptr ? GraphicsManager::Instance->GetMainCamera()->GetPosition() : Vec3{};
    // With the camera at x 100 the wall appears at 65 and slides to 90, still 10 units left of
    // where the camera was.
    position = {camera.x - StartLeftOfCamera, camera.y + StartAboveCamera, camera.z};
    ActionSequence* sequence = Action::GetSequence(GetOwner()->Actions);
    Action::PointerProperty(sequence, &position, {position.x + SlideDistance, position.y, position.z}, SlideDuration, SlideEase);
    Action::Delay(sequence, SlidePause);
    running = true;
    if (SoundEmitter* music = FactoryAccess::Instance->GetLevelSoundEmitter()) {
        music->SetParameter("Music", ChaseMusic);
    }
}

void WallComp::AddTarget(IEntity* target) {
    if (auto* player = dynamic_cast<PlayerController*>(target->GetComponent(ComponentType::PlayerController))) {
        player->ShowBody();
    }
    if (auto* tiles = static_cast<TileMapCollision*>(target->GetComponent(ComponentType::TileMapCollision))) {
        // Update puts a held body at the wall's position each time, so tile collision must not
        // push against that.
        tiles->Enabled = false;
    }
    for (EntityRef& slot : held) {
        if (slot.Get() == nullptr) {
            slot = EntityRef(target);
            std::printf("adding Target %p\n", static_cast<void*>(target));
            return;
        }
    }
}

void WallComp::RemoveTarget(IEntity* target) {
    for (EntityRef& slot : held) {
        // An empty slot also reads as null, so without the second test a null target would match
        // it.
        if (slot.Get() == target && target != nullptr) {
            slot = EntityRef();
            return;
        }
    }
}

// The tween changes colour over one second, and Update passes the value on to the body's sprite.
// Number -1 fades to white.
void WallComp::FadeToControllerColor(int controllerNumber) {
    const Vec4 target = controllerNumber == -1 ? White : HeadController::ControllerColour(controllerNumber);
    Action::PointerProperty(Action::GetSequence(GetOwner()->Actions), &colour, target, FadeDuration, FadeEase);
}

void WallComp::SendReserveClaw(IEntity* target) {
    if (target == nullptr) {
        return;
    }
    if (DynamicHand* claw = FreeClaw(ReserveClawStart, ClawCount)) {
        claw->MarkBusy();
        // With -1 the claw keeps the target given to LaunchAt instead of looking it up in the grab
        // table.
        claw->targetIndex = -1;
        claw->LaunchAt(target);
        claw->range = ReserveClawRange;
    }
}

void WallComp::OnPilotJoins(IEntity* pilot) {
    // Only a runner can fly the wall: a pilot without a player controller changes nothing.
    auto* player = pilot != nullptr ? dynamic_cast<PlayerController*>(pilot->GetComponent(ComponentType::PlayerController)) : nullptr;
    if (!running || player == nullptr) {
        return;
    }
    const int controllerNumber = player->GetControllerNumber();
    // Without control the runner no longer bursts if a claw brings it in: DynamicHand::ReturnHome
    // tests this flag.
    player->hasControl = false;
    FadeToControllerColor(controllerNumber);
    if (auto* controller = dynamic_cast<WallController*>(GetOwner()->GetComponent(ComponentType::WallControllerSlot))) {
        controller->TakePilot(pilot, controllerNumber);
    }
    // Ends the automatic movement and throwing in Update, and until the next Start a second
    // pilot's message has no effect.
    running = false;
}

// The first entry without a living object is taken and starts unmarked; false means the table is
// full. An object already in the table is not looked for, so claiming twice uses two entries.
bool WallComp::ClaimSlot(IEntity* object) {
    for (GrabEntry& entry : grabTable) {
        if (entry.entity.Get() == nullptr) {
            entry = {EntityRef(object), false};
            return true;
        }
    }
    return false;
}

// Clears every entry of the object, unlike ReleaseSlot, which clears the first. A claw on its way
// to a cleared entry turns back at its next step.
void WallComp::ForgetGrabTarget(IEntity* object) {
    for (GrabEntry& entry : grabTable) {
        if (entry.entity.Get() == object) {
            entry = {};
        }
    }
}

void WallComp::ReleaseSlot(IEntity* object) {
    for (GrabEntry& entry : grabTable) {
        if (entry.entity.Get() == object && object != nullptr) {
            entry = {};
            return;
        }
    }
}

void WallComp::UnmarkEntry(int index) {
    // Claws thrown at a point or from the reserve report index -1, which this range test turns
    // away.
    if (index >= 0 && index < GrabTableSize) {
        grabTable[index].marked = false;
    }
}

// Lets go of a held object and makes its table entry a candidate again; the entry itself stays, so
// the wall can throw at it once it is within reach.
void WallComp::ReleaseHeld(IEntity* object) {
    if (object == nullptr) {
        return;
    }
    RemoveTarget(object);
    for (GrabEntry& entry : grabTable) {
        if (entry.entity.Get() == object) {
            entry.marked = false;
            return;
        }
    }
}
