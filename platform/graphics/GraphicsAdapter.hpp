#pragma once

#include "platform/graphics/GraphicsDevice.hpp"

#include <memory>

namespace Platform {

class NativeWindow;

// The graphics of the running video driver, which makes the device. Under SDL's "dummy" driver
// it makes recording devices, so the game runs headless; otherwise OpenGL devices.
class GraphicsAdapter {
public:
    // Null while the video system is not running.
    static std::unique_ptr<GraphicsAdapter> Create();

    // The device that draws into the open window, or null when it cannot be made.
    std::unique_ptr<GraphicsDevice> CreateDevice(NativeWindow& window, const PresentParameters& parameters);

    // True when devices are recording devices.
    bool IsRecording() const { return recording; }

private:
    explicit GraphicsAdapter(bool recording) : recording(recording) {}

    bool recording;
};

}  // namespace Platform
