#include "gameplay/components/triggers/LevelChangeTrigger.hpp"

#include "engine/ComponentType.hpp"
#include "engine/GameState.hpp"
#include "engine/IEntity.hpp"
#include "engine/LevelFlow.hpp"

#include <utility>

LevelChangeTrigger::LevelChangeTrigger(IEntity* owner, std::string levelName)
    : LevelNameTrigger(ComponentType::LevelChangeTrigger, owner, std::move(levelName)) {}

void LevelChangeTrigger::OnCollision(IEntity* other) {
    if (other->GetComponent(ComponentType::PlayerController) == nullptr && other->GetComponent(ComponentType::HeadController) == nullptr) {
        return;
    }
    GameState = LevelChangeState;
    NextLevelName = GetLevelName();
}
