/*
 * Keeps the level name given at construction; contacts reach the derived trigger only once
 * Initialize has registered it.
 */
#include "gameplay/components/triggers/LevelNameTrigger.hpp"

#include <utility>

LevelNameTrigger::LevelNameTrigger(int typeId, IEntity* owner, std::string levelName)
    : IComponent(typeId, owner, "component", true), CollisionDelegate(owner), levelName(std::move(levelName)) {}

bool LevelNameTrigger::Initialize() {
    Register();
    return true;
}
