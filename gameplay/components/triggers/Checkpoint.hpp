#pragma once

#include "gameplay/components/triggers/LevelNameTrigger.hpp"

// Component type 39: the first time a player's body touches it, its level becomes the level
// that the next level change loads, so that a death restarts there. Heads do not count, and
// later contacts change nothing, even after another checkpoint was reached.
class Checkpoint : public LevelNameTrigger {
public:
    Checkpoint(IEntity* owner, std::string levelName);

    void OnCollision(IEntity* other) override;

    bool IsReached() const { return reached; }

private:
    bool reached = false;
};
