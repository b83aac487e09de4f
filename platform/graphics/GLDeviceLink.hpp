#pragma once

namespace Platform {

class GLDevice;

// Shared by an OpenGL device and the textures and fonts it made: they free their OpenGL objects
// only while the device, and with it the context, still exists.
struct GLDeviceLink {
    GLDevice* device = nullptr;
};

}  // namespace Platform
