#pragma once

#include <memory>
#include <string>

namespace Platform {
class GraphicsDevice;
class Texture;
}  // namespace Platform

// The texture of the picture file at path, made by device; null without a device, or when the
// file is missing or is not a picture the device decodes. Such a file is noted on the debug output
// the first time it is asked for in the run, with its path: what shows it is drawn as a white
// square.
std::unique_ptr<Platform::Texture> LoadTextureFile(Platform::GraphicsDevice* device, const std::string& path);
