/*
 * Loads a texture through the device and remembers which paths failed, so that a picture asked for
 * repeatedly is reported once.
 */
#include "presentation/graphics/TextureFile.hpp"

#include "engine/messages/DebugNote.hpp"
#include "platform/graphics/GraphicsDevice.hpp"
#include "platform/os/Path.hpp"

#include <unordered_set>

std::unique_ptr<Platform::Texture> LoadTextureFile(Platform::GraphicsDevice* device, const std::string& path) {
    if (device == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Platform::Texture> texture = device->CreateTextureFromFile(path);
    // The files already noted, by their path as the game's files name them.
    static std::unordered_set<std::string> noted;
    // The path is inserted only after a failed load, and second is true only for a path not yet in
    // the set. Later failures still return null, but silently.
    if (texture == nullptr && noted.insert(path).second) {
        WriteDebugNote(Platform::NormalisePath(path) + ": this picture cannot be read (the file is missing or is not a picture); "
                                                       "it is drawn as a white square.");
    }
    return texture;
}
