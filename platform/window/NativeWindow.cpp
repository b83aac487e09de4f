#include "platform/window/NativeWindow.hpp"

#include "platform/os/Path.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace Platform {
namespace {

constexpr const char* HeadlessVideoDriver = "dummy";

// Drivers that open no window anyone can see. SDL falls back to one of them when no display
// can be opened, so a game that did not ask for one by name has no display to run on.
constexpr const char* InvisibleVideoDrivers[] = {"dummy", "evdev", "offscreen"};

bool RunsInvisiblyUnasked() {
    const char* running = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (running == nullptr || (asked != nullptr && SDL_strcasecmp(asked, running) == 0)) {
        return false;
    }
    for (const char* invisible : InvisibleVideoDrivers) {
        if (std::strcmp(running, invisible) == 0) {
            return true;
        }
    }
    return false;
}

// The OpenGL context the graphics device asks for: version 2.1 with a depth and stencil buffer.
struct GLAttribute {
    SDL_GLattr attribute;
    int value;
};
constexpr GLAttribute OpenGLAttributes[] = {
    {SDL_GL_CONTEXT_MAJOR_VERSION, 2},
    {SDL_GL_CONTEXT_MINOR_VERSION, 1},
    {SDL_GL_DOUBLEBUFFER, 1},
    {SDL_GL_DEPTH_SIZE, 24},
    {SDL_GL_STENCIL_SIZE, 8},
};

// The procedure of the open game window; null while no window is open.
WindowProcedure openWindowProcedure = nullptr;

// Fullscreen the window is borderless and covers the desktop by its own size and place, besides
// asking for SDL's desktop fullscreen. That request needs a window manager to carry it out: on a
// bare X server (Xvfb without one) the window would keep its size while SDL reports the
// desktop's, and the picture would be drawn off the window. In fullscreen SDL keeps a new size
// and place for the next windowed mode, so the window is placed before it goes fullscreen.
void CoverDesktop(SDL_Window* window, int width, int height) {
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, 0, 0);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace

NativeWindow::~NativeWindow() { Destroy(); }

bool NativeWindow::Create(const std::string& title, int width, int height, bool fullscreen, WindowProcedure procedure) {
    Destroy();
    if (!StartVideo()) {
        return false;
    }
    if (RunsInvisiblyUnasked()) {
        StopVideo();
        return false;
    }
    Uint32 flags = SDL_WINDOW_SHOWN | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS : 0);
    if (HasDisplay()) {
        for (const GLAttribute& attribute : OpenGLAttributes) {
            SDL_GL_SetAttribute(attribute.attribute, attribute.value);
        }
        flags |= SDL_WINDOW_OPENGL;
    }
    const int place = fullscreen ? 0 : SDL_WINDOWPOS_CENTERED;
    window = SDL_CreateWindow(title.c_str(), place, place, width, height, flags);
    if (window == nullptr) {
        StopVideo();
        return false;
    }
    openWindowProcedure = procedure;
    return true;
}

void NativeWindow::Destroy() {
    if (window == nullptr) {
        return;
    }
    SDL_DestroyWindow(window);
    window = nullptr;
    openWindowProcedure = nullptr;
    // The closed window's events still on the queue, such as the focus it lost in closing, would
    // otherwise reach the next window, which SDL gives the same id.
    SDL_FlushEvent(SDL_WINDOWEVENT);
    StopVideo();
}

bool NativeWindow::SetIcon(const std::string& path) {
    if (window == nullptr) {
        return false;
    }
    SDL_Surface* icon = IMG_Load(NormalisePath(path).c_str());
    if (icon == nullptr) {
        return false;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    return true;
}

void NativeWindow::Show() {
    if (window != nullptr) {
        SDL_ShowWindow(window);
    }
}

void NativeWindow::Minimise() {
    if (window != nullptr) {
        SDL_MinimizeWindow(window);
    }
}

void NativeWindow::SetMode(bool fullscreen, int width, int height) {
    if (window == nullptr) {
        return;
    }
    if (fullscreen) {
        CoverDesktop(window, width, height);
    } else {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, width, height);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SDL_ShowWindow(window);
}

void NativeWindow::LeaveFullscreen() {
    if (window != nullptr) {
        SDL_SetWindowFullscreen(window, 0);
    }
}

bool NativeWindow::StartVideo() { return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

void NativeWindow::StopVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

void NativeWindow::GetDesktopSize(int& width, int& height) {
    SDL_DisplayMode mode{};
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        width = 0;
        height = 0;
        return;
    }
    width = mode.w;
    height = mode.h;
}

// Before video starts, the driver SDL will use is its video driver hint, which also reads the
// environment; afterwards it is the running one.
bool NativeWindow::HasDisplay() {
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return driver == nullptr || std::strcmp(driver, HeadlessVideoDriver) != 0;
}

void DispatchWindowEvent(const WindowEvent& event) {
    if (openWindowProcedure != nullptr) {
        openWindowProcedure(event);
    }
}

void ShowCursor(bool show) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

}  // namespace Platform
