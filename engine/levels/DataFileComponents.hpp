#pragma once

#include <string>

#include "engine/factory/ScriptComponentFactory.hpp"

class DataNode;
class DynamicElement;
class FactoryManager;
class IEntity;
class LevelObject;

// Adds to object the component that node names, made by the factory's creator of that name or
// else as a script component of the script class of that name, and configured from the node's
// first child and the placed object's properties (null when there are none). Anything but Yes
// leaves nothing added: NoSuchClass when the name is neither.
ScriptComponentFactory::Attached AddDataFileComponent(FactoryManager& factory, IEntity& object, DynamicElement* properties,
                                                      const DataNode& node);

// Adds to the level object the components that the ".data" file dataName (a name in
// "Assets/DataFiles/", without folder or extension) lists under the object's name, in file
// order, each configured from its node. A name that no component creator answers to is a
// script class of the game scripts. The file is read once for the level being loaded (the
// factory keeps it). A file that cannot be read, or that has no entry for the object, adds
// nothing; the first is noted, and so is an entry that bears the object's name on its own node
// while its "Info" names another.
void AddDataFileComponents(LevelObject& level, const std::string& dataName);
