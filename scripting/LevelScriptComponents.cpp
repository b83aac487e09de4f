#include "scripting/LevelScriptComponents.hpp"

#include "engine/objects/IEntity.hpp"
#include "scripting/ScriptComponents.hpp"

bool LevelScriptComponents::AttachComponent(IEntity& owner, const std::string& className, DynamicElement* properties, DataNode* node) {
    const Mivra::Handle component = ScriptComponents::New(className);
    if (component.IsNull()) {
        return false;
    }
    owner.AddMivraComponentHandle(component);
    ScriptComponents::CallSerialize(component, properties, node);
    ScriptComponents::CallCreate(component, &owner);
    return true;
}
