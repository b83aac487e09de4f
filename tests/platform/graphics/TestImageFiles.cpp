/*
 * Makes the image files that graphics tests load: real PNGs encoded by SDL_image from given
 * pixels, and text files under an image name.
 */
#include "platform/graphics/TestImageFiles.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

std::string TestImageFiles::WritePng(const std::string& name, int width, int height, const std::vector<uint32_t>& pixels) const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int row = 0; row < height; ++row) {
        // The pitch is in bytes and may exceed width * 4, so the row is found by bytes before the
        // cast.
        auto* line = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + row * surface->pitch);
        for (int column = 0; column < width; ++column) {
            line[column] = pixels[static_cast<size_t>(row * width + column)];
        }
    }
    const std::string path = (folder.Path() / name).string();
    const int result = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    // Checked after the surface is freed, so throwing does not leak it.
    if (result != 0) {
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}

std::string TestImageFiles::WriteGarbage(const std::string& name) const {
    return folder.Write(name, "this is not an image");
}
