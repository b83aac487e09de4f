#pragma once

#include <string>

class DynamicElement;

// The Tiled editor, from its version 1.2 on, saves the custom properties of a placed object as a
// list of name, type and value records; the game reads them as an object of names and texts,
// which the import step scripts/import-tiled-level makes of the list. True, with the object's
// name ("" when it has none), when a placed object of the level keeps the editor's list.
bool FindObjectNotImported(DynamicElement& level, std::string& objectName);

// The message for a level file whose object objectName was found by FindObjectNotImported.
std::string NotImportedMessage(const std::string& levelPath, const std::string& objectName);
