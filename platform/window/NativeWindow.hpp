#pragma once

#include "platform/window/WindowEvent.hpp"

#include <string>

struct SDL_Window;

namespace Platform {

// The one top-level window of the game: created shown, fullscreen on the desktop or windowed
// and centred, and destroyed explicitly or with the object. While it is open, the events the
// pump dispatches go to its procedure. With a display it is made for OpenGL drawing.
class NativeWindow {
public:
    NativeWindow() = default;
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;
    ~NativeWindow();

    // False when the video system cannot start, when it found no display and fell back to a
    // driver that shows nothing (unless that driver was asked for), or when the window cannot
    // be made. Width and height are the size of its client area: windowed in the middle of the
    // desktop, fullscreen the desktop's size.
    bool Create(const std::string& title, int width, int height, bool fullscreen, WindowProcedure procedure);
    void Destroy();
    bool IsOpen() const { return window != nullptr; }
    // Null while the window is not open.
    SDL_Window* GetHandle() const { return window; }

    // Gives the window the picture of an image file (a Windows icon file too); false, leaving the
    // window without one, when the file is missing or cannot be decoded.
    bool SetIcon(const std::string& path);
    void Show();
    void Minimise();
    // Fills the desktop, of width x height, or shows the window with a client area of width x
    // height in the middle of the desktop.
    void SetMode(bool fullscreen, int width, int height);

    // Gives the desktop back its own display mode.
    void LeaveFullscreen();

    // Starts the video system, or takes one more hold on it; false when it cannot start. Every
    // successful start is matched by a stop; an open window holds the system by itself.
    static bool StartVideo();
    static void StopVideo();
    // The size of the desktop in pixels.
    static void GetDesktopSize(int& width, int& height);
    // False under SDL's "dummy" video driver, where nothing is shown.
    static bool HasDisplay();

private:
    SDL_Window* window = nullptr;
};

// Shows or hides the mouse cursor over the game's windows.
void ShowCursor(bool show);

}  // namespace Platform
