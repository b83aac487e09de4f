/*
 * Looks through a level's layers and their placed objects for the first one whose custom
 * properties are still a list of records, and words the message that refuses such a level. Layers
 * without objects are passed over, and a level without layers counts as having nothing to import.
 */
#include "engine/levels/TiledImport.hpp"

#include "engine/data/DynamicElement.hpp"
#include "platform/os/Path.hpp"

namespace {

constexpr const char* ImportCommand = "scripts/import-tiled-level";

}  // namespace

bool FindObjectNotImported(DynamicElement& level, std::string& objectName) {
    DynamicElement* layers = nullptr;
    if (!level.GetChild("layers", layers)) {
        return false;
    }
    for (DynamicElement* layer : layers->GetUnnamedChildren()) {
        DynamicElement* objects = nullptr;
        if (!layer->GetChild("objects", objects)) {
            continue;
        }
        for (DynamicElement* object : objects->GetUnnamedChildren()) {
            DynamicElement* properties = nullptr;
            // A list of records reads as an object whose children have no names.
            if (object->GetChild("properties", properties) && !properties->GetUnnamedChildren().empty()) {
                DynamicElement* name = nullptr;
                // Cleared first, so an object without a name yields "" and not whatever text the
                // caller's string held before.
                objectName.clear();
                if (object->GetChild("name", name)) {
                    name->GetString(objectName);
                }
                return true;
            }
        }
    }
    // Reached also when a properties list is empty: it has no records to convert.
    return false;
}

std::string NotImportedMessage(const std::string& levelPath, const std::string& objectName) {
    const std::string path = Platform::NormalisePath(levelPath);
    return "the level was saved by the Tiled editor and not imported: the object \"" + objectName +
           "\" keeps its custom properties as the editor's list of records, where the game reads an object of names. "
           "Bring the level in with " + ImportCommand + " " + path + " first; the level is not loaded.";
}
