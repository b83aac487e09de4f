#pragma once

#include "engine/objects/ComponentRef.hpp"
#include "engine/objects/IComponent.hpp"
#include "presentation/sound/SoundPlayState.hpp"

class Door2Trigger;

// Component type 31: a heavy door that hangs 5 units above its place and crashes down, with a
// sound, at 25 units/s when a player reaches the trigger zone beside it; every update of the
// fall tells the chasing wall to stop. Once set off it falls all the way, also when a script
// destroys the trigger object; without that object it is never set off.
class DoorType2Comp : public IComponent {
public:
    static constexpr float FallSpeed = 25.0f;
    static constexpr float FallDistance = 5.0f;

    // side 0 puts the trigger zone on the door's left, any other value on its right.
    DoorType2Comp(IEntity* owner, int side);

    // Makes the hidden trigger object "Trigger" beside and below the door, with its box, its
    // static ghost body and its Door2Trigger; the factory's initialisation pass that runs this
    // initialises the new object too. True.
    bool Initialize() override;
    void Update(float dt) override;

    // Null once the trigger object is gone.
    Door2Trigger* GetTrigger() const;
    float GetSunk() const { return sunk; }

private:
    float sunk = 0.0f;  // how far the door has fallen
    bool falling = false;
    bool playedSound = false;
    int side;
    ComponentRef<Door2Trigger> trigger;
    SoundPlayState sound;
};
