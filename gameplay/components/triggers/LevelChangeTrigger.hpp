#pragma once

#include "gameplay/components/triggers/LevelNameTrigger.hpp"

// Component type 34: a player's body or a head touching it ends the level and names the level
// to load next.
class LevelChangeTrigger : public LevelNameTrigger {
public:
    LevelChangeTrigger(IEntity* owner, std::string levelName);

    void OnCollision(IEntity* other) override;
};
