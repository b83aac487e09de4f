#pragma once

#include <cstdint>

namespace Platform {

// An image on the graphics device. Texture coordinates 0-1 cover the whole image. Whoever made
// it deletes it, once; a texture may outlive its device, and then deleting it frees only memory.
class Texture {
public:
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture() = default;

    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }

protected:
    Texture(uint32_t width, uint32_t height) : width(width), height(height) {}

private:
    uint32_t width;
    uint32_t height;
};

}  // namespace Platform
