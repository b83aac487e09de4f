/*
 * Chooses between recording and OpenGL devices once, when the adapter is made, and makes each
 * device by that choice.
 */
#include "platform/graphics/GraphicsAdapter.hpp"

#include "platform/graphics/GLDevice.hpp"
#include "platform/graphics/RecordingDevice.hpp"
#include "platform/window/NativeWindow.hpp"

#include <SDL.h>

namespace Platform {

std::unique_ptr<GraphicsAdapter> GraphicsAdapter::Create() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<GraphicsAdapter>(new GraphicsAdapter(!NativeWindow::HasDisplay()));
}

std::unique_ptr<GraphicsDevice> GraphicsAdapter::CreateDevice(NativeWindow& window, const PresentParameters& parameters) {
    if (recording) {
        return std::make_unique<RecordingDevice>(parameters);
    }
    // Checked after the recording case, which needs no window handle.
    if (window.GetHandle() == nullptr) {
        return nullptr;
    }
    return GLDevice::Create(window.GetHandle(), parameters);
}

}  // namespace Platform
