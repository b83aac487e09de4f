/*
 * Decodes an image file through SDL_image and copies it into a tightly packed RGBA Image. A failed
 * decode or conversion leaves the caller's image untouched.
 */
#include "platform/graphics/ImageFile.hpp"

#include "platform/os/Path.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace Platform {

bool LoadImageFile(const std::string& path, Image& image) {
    SDL_Surface* decoded = IMG_Load(NormalisePath(path).c_str());
    if (decoded == nullptr) {
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (rgba == nullptr) {
        return false;
    }
    image.width = static_cast<uint32_t>(rgba->w);
    image.height = static_cast<uint32_t>(rgba->h);
    const size_t rowBytes = image.width * 4;
    image.pixels.resize(rowBytes * image.height);
    SDL_LockSurface(rgba);
    for (uint32_t row = 0; row < image.height; ++row) {
        // SDL may pad the rows of a surface, so pitch can exceed rowBytes. Copying row by row
        // drops the padding: a row of 3 pixels takes 12 bytes in pixels.
        std::memcpy(image.pixels.data() + row * rowBytes, static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image.width > 0 && image.height > 0;
}

}  // namespace Platform
