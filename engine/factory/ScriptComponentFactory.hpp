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
    // What came of attaching a script component.
    enum class Attached {
        Yes,
        // The game scripts have no class of the name.
        NoSuchClass,
        // The class does not derive from MivraComponent.
        NotAComponent,
        // Its object could not be made: its constructor raised, or the script heap is full.
        NotMade,
    };

    virtual ~ScriptComponentFactory() = default;

    // Attaches a new object of the script class className to owner as a script component, then
    // calls its "Serialize" with properties and node and its "Create" with owner. Anything but
    // Yes leaves nothing attached.
    virtual Attached AttachComponent(IEntity& owner, const std::string& className, DynamicElement* properties,
                                     DataNode* node) = 0;
};
