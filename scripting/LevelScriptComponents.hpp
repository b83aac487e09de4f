#pragma once

#include "engine/factory/ScriptComponentFactory.hpp"

// The script components of the level builder's ".data" components: attached to their owner
// first, then "Serialize" with the node, then "Create" with the owner.
class LevelScriptComponents : public ScriptComponentFactory {
public:
    Attached AttachComponent(IEntity& owner, const std::string& className, DynamicElement* properties, DataNode* node) override;
};
