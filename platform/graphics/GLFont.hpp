#pragma once

#include "platform/graphics/Font.hpp"
#include "platform/graphics/GLDeviceLink.hpp"

#include <memory>

namespace Platform {

// A font of TrueType glyphs drawn as textured quads on an OpenGL device; null when the face's
// file is missing or cannot be read.
std::unique_ptr<Font> CreateGLFont(const FontDescription& description, std::shared_ptr<GLDeviceLink> link);

}  // namespace Platform
