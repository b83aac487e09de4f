#pragma once

#include "engine/objects/ComponentRef.hpp"
#include "engine/objects/EntityRef.hpp"
#include "engine/objects/IComponent.hpp"
#include "engine/messages/MessageListener.hpp"
#include "engine/messages/OwnedListener.hpp"
#include "engine/objects/Vec4.hpp"

#include <array>
#include <cstdint>

class DynamicHand;
class WallComp;

// Hands the wall's messages (WallMessage) to the wall.
class WallListener : public MessageListener {
public:
    explicit WallListener(WallComp* wall) : wall(wall) {}

    void OnMessage(const Message* message) override;

private:
    WallComp* wall;
};

// Component type 18: the chasing wall. Once its trigger fires it is placed to the left of the
// camera, slides in, and then advances to the right at "Wall Movement Speed", drifting toward
// the last grab target of the level and throwing claws at the players and heads of its grab
// table and at random points ahead. It stops once it is more than 5 units past the level's end
// point. What the claws drag back is held in the wall. Its claws, images and held objects are
// objects of their own, which scripts may destroy: the wall goes on without them.
class WallComp : public IComponent {
public:
    static constexpr int GrabTableSize = 100;
    static constexpr int ClawCount = 90;
    // Claws 0-79 serve the grab table and random throws; 80-89 are the reserve.
    static constexpr int ReserveClawStart = 80;
    static constexpr int HeldSlotCount = 4;
    // A grab-table entry this near gets a claw.
    static constexpr float GrabReach = 45.0f;
    static constexpr float ReserveClawRange = 35.0f;

    // A candidate of the claws, marked once a claw has been sent for it.
    struct GrabEntry {
        EntityRef entity;
        bool marked = false;
    };

    // Makes the listener and looks up the wall's speed setting.
    explicit WallComp(IEntity* owner);
    // Stops being the factory's wall.
    ~WallComp() override;

    // Makes the 90 claws and the body and cage images, registers the listener, hides the wall
    // object and remembers where it stands; true.
    bool Initialize() override;
    void Update(float dt) override;
    // The listener leaves the dispatcher: a wall that a script made for an object stops hearing
    // the wall's messages when that object goes.
    void Release() override;

    // Places the wall 35 units left of and 10 above the camera, slides it 25 units in over
    // 2.25 s, lets it run and switches the level music to the chase.
    void Start();
    void SetRunning() { running = true; }
    void Stop() { running = false; }
    bool IsRunning() const { return running; }
    float GetSpeed() const { return *speed; }
    void SetStartDelay(float seconds) { startDelay = seconds; }
    float GetStartDelay() const { return startDelay; }
    float GetStartX() const { return startX; }

    // A claw brought the object back: a runner body shows again, a tile collision stops, and the
    // object takes the first free held slot (none free: it is not held).
    void AddTarget(IEntity* target);
    void RemoveTarget(IEntity* target);
    // Tweens the body image's colour over 1 s to the pad's colour, or to white for -1.
    void FadeToControllerColor(int controllerNumber);
    // Throws the first free reserve claw at the object; nothing when all ten are out.
    void SendReserveClaw(IEntity* target);
    // While the wall runs, a runner's player takes over the wall (WallController) and stops it.
    void OnPilotJoins(IEntity* pilot);

    // The first empty grab-table entry takes the object; false when the table is full.
    bool ClaimSlot(IEntity* object);
    // Empties every grab-table entry of the object.
    void ForgetGrabTarget(IEntity* object);
    // Empties the first grab-table entry of the object.
    void ReleaseSlot(IEntity* object);
    // A claw came back empty: the entry is a candidate again. Indexes outside the table do nothing.
    void UnmarkEntry(int index);
    // Lets go of the object, then unmarks its first grab-table entry.
    void ReleaseHeld(IEntity* object);

    const std::array<GrabEntry, GrabTableSize>& GetGrabTable() const { return grabTable; }
    // The claws that live; a destroyed one reads null.
    std::array<DynamicHand*, ClawCount> GetClaws() const;
    // The body image, then the three cages; a destroyed one reads null.
    std::array<IEntity*, 4> GetImages() const;
    IEntity* GetHeld(int slot) const { return held[slot].Get(); }
    const Vec4& GetColour() const { return colour; }

private:
    // Sends a claw to the first near unmarked grab-table entry, or now and then to a random
    // point ahead.
    void UpdateGrabs();
    // The first claw of the range that is not out.
    DynamicHand* FreeClaw(int first, int end) const;
    // Moves the images to the wall's place, at the depths given in image order.
    void PlaceImages(const std::array<float, 4>& depths);

    std::array<GrabEntry, GrabTableSize> grabTable;
    Vec4 colour{255.0f, 255.0f, 255.0f, 1.0f};  // red, green, blue 0-255 and alpha 0-1 of the body image
    bool running = false;
    float startX = 0.0f;
    float followY = 0.0f;     // the y of the grab target the wall drifts toward
    float startDelay = 0.0f;  // seconds the wall waits before it moves again
    std::array<EntityRef, 4> images{};
    OwnedListener<WallListener> listener;
    const float* speed;
    float randomClawTimer = 0.0f;
    std::array<ComponentRef<DynamicHand>, ClawCount> claws{};
    std::array<EntityRef, HeldSlotCount> held;
};

// The claws of a wall or of its pilot mode.
using WallClaws = std::array<ComponentRef<DynamicHand>, WallComp::ClawCount>;

// Makes the wall's claws for the wall object: hidden sprite objects "hand" with an open and a
// closed claw, each with its DynamicHand (slot 20) and its tile detection (slot 13). The wall's
// own claws initialise their hand before the tile detection is there; the pilot's claws are
// smaller and initialise it after.
void MakeClaws(IEntity& wallObject, WallClaws& claws, bool pilotClaws);
// The claws that live; a destroyed one reads null.
std::array<DynamicHand*, WallComp::ClawCount> LiveClaws(const WallClaws& claws);
