#pragma once

#include "platform/graphics/GLDeviceLink.hpp"
#include "platform/graphics/ImageFile.hpp"
#include "platform/graphics/Texture.hpp"

#include <cstdint>
#include <memory>

namespace Platform {

// An OpenGL texture with mipmaps, made from a decoded image.
class GLTexture : public Texture {
public:
    GLTexture(const Image& image, std::shared_ptr<GLDeviceLink> link);
    ~GLTexture() override;

    uint32_t GetName() const { return name; }
    // Gives the texture, which must be bound, the wrap modes and filters as OpenGL values.
    void SetSampling(int32_t wrapS, int32_t wrapT, int32_t minFilter, int32_t magFilter);

private:
    uint32_t name = 0;
    std::shared_ptr<GLDeviceLink> link;
    // The sampling the texture has now; OpenGL's defaults at first.
    int32_t wrapS;
    int32_t wrapT;
    int32_t minFilter;
    int32_t magFilter;
};

}  // namespace Platform
