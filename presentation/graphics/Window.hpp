#pragma once

#include "platform/graphics/DeviceTypes.hpp"
#include "platform/window/NativeWindow.hpp"
#include "platform/window/WindowEvent.hpp"

#include <cstdint>
#include <string>

namespace Platform {
class GraphicsDevice;
}
class GraphicsManager;

// The game's one top-level window: made centred (or filling the desktop), switched between
// fullscreen and windowed presentation with a device reset, and minimised and marked inactive
// when the game loses the focus, which pauses the frame loop.
class Window {
public:
    // The one window, set by the constructor; the window procedure forwards through it.
    static Window* Instance;

    // The program's module handle is not needed here.
    Window(int resolutionIndex, const std::string& title, void* instance, bool fullscreen);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Opens and shows the window; false, after telling the user, when it cannot.
    bool Create();
    // Applies a presentation mode and resets the device for it; the fullscreen flag stays.
    void SetFullscreen(bool fullscreen);
    // Negates the window's and the graphics system's fullscreen flags and applies the new mode.
    void ToggleFullscreen();
    // The window procedure: activation, deactivation, minimising and restoring.
    void HandleMessage(const Platform::WindowEvent& event);

    Platform::NativeWindow& GetHandle() { return handle; }
    // Closes the window; the engine does it at shut-down.
    void Destroy() { handle.Destroy(); }
    // Gives the desktop back its own display mode.
    void LeaveFullscreen() { handle.LeaveFullscreen(); }

    // Fullscreen the desktop's size; windowed the size of the resolution, which is stored.
    unsigned GetWidth();
    unsigned GetHeight();
    // True while the window is deactivated or minimised.
    bool IsPaused() const { return inactive; }

    // Copies of the graphics system's device-creation parameters; each mode switch rewrites them.
    Platform::PresentParameters presentParameters;
    // Set by the graphics system once its device exists.
    Platform::GraphicsDevice* device = nullptr;
    GraphicsManager* graphics = nullptr;
    int resolutionIndex;
    unsigned width;
    unsigned height;
    bool fullscreen;

private:
    static void WindowProc(const Platform::WindowEvent& event);

    Platform::NativeWindow handle;
    std::string title;
    bool inactive = false;
    // Set by a deactivation or a minimise; an activation counts only while it is set.
    bool leftSinceActivation = false;
};
