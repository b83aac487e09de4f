#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>

#include "platform/graphics/ImageFile.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// A picture, top row first, as red, green, blue and alpha bytes: what is on screen, or a PNG file.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    // The drawn picture of a window of the size. Mesa's software renderer copies the back buffer
    // to the window when it presents, and keeps it.
    static Screenshot Take(int width, int height) {
        Screenshot shot{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 4))};
        std::vector<uint8_t> bottomUp(shot.pixels.size());
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        const size_t row = static_cast<size_t>(width * 4);
        for (int y = 0; y < height; ++y) {
            std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                        shot.pixels.begin() + static_cast<std::ptrdiff_t>(y * row));
        }
        return shot;
    }

    // The picture of the image file (a Windows path is normalised first); empty when it cannot be read.
    static Screenshot Load(const std::string& path) {
        Platform::Image image;
        if (!Platform::LoadImageFile(path, image)) {
            return {};
        }
        return {static_cast<int>(image.width), static_cast<int>(image.height), std::move(image.pixels)};
    }

    const uint8_t* At(int x, int y) const { return &pixels[static_cast<size_t>((y * width + x) * 4)]; }

    // The pixels of the rectangle from column left to right and from row top to bottom (both
    // ends excluded) whose colour passes the test.
    int Count(int left, int top, int right, int bottom, bool (*test)(const uint8_t* rgba)) const {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                count += test(At(x, y)) ? 1 : 0;
            }
        }
        return count;
    }

    bool Save(const std::string& path) const {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.data()), width, height, 32, width * 4,
                                                                  SDL_PIXELFORMAT_ABGR8888);
        const bool saved = surface != nullptr && IMG_SavePNG(surface, path.c_str()) == 0;
        SDL_FreeSurface(surface);
        return saved;
    }
};

}  // namespace TestSupport
