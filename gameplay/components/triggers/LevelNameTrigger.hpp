#pragma once

#include "engine/objects/IComponent.hpp"
#include "gameplay/physics/CollisionDelegate.hpp"

#include <string>

// The common part of the triggers that name a level: the level's name, and an Initialize that
// joins the owner's rigid body's collision delegates.
class LevelNameTrigger : public IComponent, public CollisionDelegate {
public:
    bool Initialize() override;

    const std::string& GetLevelName() const { return levelName; }

protected:
    LevelNameTrigger(int typeId, IEntity* owner, std::string levelName);

private:
    std::string levelName;
};
