#include "gameplay/components/triggers/Checkpoint.hpp"

#include "engine/ComponentType.hpp"
#include "engine/IEntity.hpp"
#include "engine/LevelFlow.hpp"

#include <utility>

Checkpoint::Checkpoint(IEntity* owner, std::string levelName) : LevelNameTrigger(ComponentType::Checkpoint, owner, std::move(levelName)) {}

void Checkpoint::OnCollision(IEntity* other) {
    if (reached || other->GetComponent(ComponentType::PlayerController) == nullptr) {
        return;
    }
    reached = true;
    NextLevelName = GetLevelName();
}
