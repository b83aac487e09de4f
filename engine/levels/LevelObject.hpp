#pragma once

#include <string>

class DynamicElement;
class FactoryManager;
class IEntity;

// A placed object of a level file while the level loader builds its game object: the object,
// and the custom properties whose names choose its components.
class LevelObject {
public:
    // properties is null when the placed object has none.
    LevelObject(FactoryManager& factory, IEntity& object, DynamicElement* properties)
        : factory(factory), object(object), properties(properties) {}

    // Whether the placed object has the custom property; only its presence counts.
    bool Has(const char* property) const;
    // The property's value as text; empty when it is absent or not a string, which is noted.
    std::string Text(const char* property) const;

    // Goes through the property table in its order and adds or changes what each present
    // property asks for; names outside the table are ignored.
    void ApplyProperties();

    // Writes a note about a mistake of this object on the debug output at once, whatever the
    // game's state: its name, then text.
    void Note(const std::string& text) const;

    FactoryManager& factory;
    IEntity& object;
    DynamicElement* properties;
};
