/*
 * Uploads a decoded image as an OpenGL texture and remembers its sampling, so that only changed
 * parameters are sent. The texture is freed only while the link still names a device.
 */
#include "platform/graphics/GLTexture.hpp"

#include "platform/graphics/GLDevice.hpp"

#include <SDL_opengl.h>

#include <utility>

namespace Platform {

GLTexture::GLTexture(const Image& image, std::shared_ptr<GLDeviceLink> link)
    : Texture(image.width, image.height),
      link(std::move(link)),
      wrapS(GL_REPEAT),
      wrapT(GL_REPEAT),
      minFilter(GL_NEAREST_MIPMAP_LINEAR),
      magFilter(GL_LINEAR) {
    GLuint created = 0;
    glGenTextures(1, &created);
    name = created;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Must come before the upload, because OpenGL builds the smaller levels when level 0 is given.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

GLTexture::~GLTexture() {
    if (link->device != nullptr) {
        // OpenGL may reuse a deleted name, and a device that still remembered it would take a new
        // texture for the bound one.
        link->device->ForgetTexture(name);
        const GLuint deleted = name;
        glDeleteTextures(1, &deleted);
    }
}

// OpenGL keeps these parameters per texture, so the remembered values stay true while other
// textures are bound.
void GLTexture::SetSampling(int32_t newWrapS, int32_t newWrapT, int32_t newMinFilter, int32_t newMagFilter) {
    if (wrapS != newWrapS) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, newWrapS);
        wrapS = newWrapS;
    }
    if (wrapT != newWrapT) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, newWrapT);
        wrapT = newWrapT;
    }
    if (minFilter != newMinFilter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, newMinFilter);
        minFilter = newMinFilter;
    }
    if (magFilter != newMagFilter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, newMagFilter);
        magFilter = newMagFilter;
    }
}

}  // namespace Platform
