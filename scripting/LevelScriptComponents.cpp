/*
 * Makes a script component from a class name and hands it to its owner, answering which step
 * failed if one did; each refusal comes before the owner is touched.
 */
#include "scripting/LevelScriptComponents.hpp"

#include "engine/objects/IEntity.hpp"
#include "scripting/ScriptComponents.hpp"

ScriptComponentFactory::Attached LevelScriptComponents::AttachComponent(IEntity& owner, const std::string& className,
                                                                         DynamicElement* properties, DataNode* node) {
    Mivra::BoundType* type = ScriptComponents::FindClass(className);
    if (type == nullptr) {
        return Attached::NoSuchClass;
    }
    if (!ScriptComponents::IsComponentClass(type)) {
        return Attached::NotAComponent;
    }
    const Mivra::Handle component = ScriptComponents::New(type);
    if (component.IsNull()) {
        return Attached::NotMade;
    }
    owner.AddMivraComponentHandle(component);
    ScriptComponents::CallSerialize(component, properties, node);
    ScriptComponents::CallCreate(component, &owner);
    // This answer covers making and attaching only; how the two calls above went is not looked at.
    return Attached::Yes;
}
