/*
 * Requests the named level when the touching object has a PlayerController or a HeadController,
 * and ignores other objects. Nothing here remembers a contact, so a further one requests the level
 * again.
 */
#include "gameplay/components/triggers/LevelChangeTrigger.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelFlow.hpp"

#include <utility>

LevelChangeTrigger::LevelChangeTrigger(IEntity* owner, std::string levelName)
    : LevelNameTrigger(ComponentType::LevelChangeTrigger, owner, std::move(levelName)) {}

void LevelChangeTrigger::OnCollision(IEntity* other) {
    if (other->GetComponent(ComponentType::PlayerController) == nullptr && other->GetComponent(ComponentType::HeadController) == nullptr) {
        return;
    }
    RequestLevel(GetLevelName());
}
