#pragma once

#include <string>

class DataNode;
class DynamicElement;
class IEntity;

// Makes script components for the level builder: a ".data" component name that no component
// creator answers to names a class of the compiled game scripts. The script system provides
// it to the factory.
class ScriptComponentFactory {
public:
    virtual ~ScriptComponentFactory() = default;

    // Attaches a new object of the script class className to owner as a script component, then
    // calls its "Serialize" with properties and node and its "Create" with owner. False, with
    // nothing attached, when the game scripts have no such class.
    virtual bool AttachComponent(IEntity& owner, const std::string& className, DynamicElement* properties, DataNode* node) = 0;
};
