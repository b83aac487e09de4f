/*
 * Stores its level name in NextLevelName on the first contact with an object that has a
 * PlayerController; contacts with other objects do not use the checkpoint up.
 */
#include "gameplay/components/triggers/Checkpoint.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelFlow.hpp"

#include <utility>

Checkpoint::Checkpoint(IEntity* owner, std::string levelName) : LevelNameTrigger(ComponentType::Checkpoint, owner, std::move(levelName)) {}

void Checkpoint::OnCollision(IEntity* other) {
    if (reached || other->GetComponent(ComponentType::PlayerController) == nullptr) {
        return;
    }
    reached = true;
    NextLevelName = GetLevelName();
}
