#pragma once

#include <string>

class LevelObject;

// Adds to the level object the components that the ".data" file dataName (a name in
// "Assets/DataFiles/", without folder or extension) lists under the object's name, in file
// order, each configured from its node. A name that no component creator answers to is a
// script class of the game scripts. A file that cannot be read, or that has no entry for the
// object, adds nothing.
void AddDataFileComponents(LevelObject& level, const std::string& dataName);
