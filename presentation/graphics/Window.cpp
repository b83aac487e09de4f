#include "presentation/graphics/Window.hpp"

#include "engine/app/ResolutionTable.hpp"
#include "platform/graphics/GraphicsDevice.hpp"
#include "platform/os/MessageBox.hpp"
#include "presentation/graphics/Camera.hpp"
#include "presentation/graphics/GraphicsManager.hpp"

#include <algorithm>

Window* Window::Instance = nullptr;

namespace {

constexpr const char* IconPath = "Assets\\Textures\\Setup-Icon.ico";

void ShowError(const char* text) { Platform::MessageBox(nullptr, text, nullptr, Platform::MB_OK); }

unsigned DesktopWidth() {
    int width = 0;
    int height = 0;
    Platform::NativeWindow::GetDesktopSize(width, height);
    return static_cast<unsigned>(width);
}

unsigned DesktopHeight() {
    int width = 0;
    int height = 0;
    Platform::NativeWindow::GetDesktopSize(width, height);
    return static_cast<unsigned>(height);
}

}  // namespace

Window::Window(int resolutionIndex, const std::string& title, void*, bool fullscreen)
    : resolutionIndex(resolutionIndex),
      width(static_cast<unsigned>(ResolutionTable[resolutionIndex].width)),
      height(static_cast<unsigned>(ResolutionTable[resolutionIndex].height)),
      fullscreen(fullscreen),
      title(title) {
    Instance = this;
}

Window::~Window() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool Window::Create() {
    // Starting the video system stands for registering the window class.
    if (!Platform::NativeWindow::StartVideo()) {
        ShowError("Failed to register window class");
        return false;
    }
    // Fullscreen the window covers the screen; windowed it has the resolution's size.
    const unsigned clientWidth = fullscreen ? DesktopWidth() : width;
    const unsigned clientHeight = fullscreen ? DesktopHeight() : height;
    const bool created = handle.Create(title, static_cast<int>(clientWidth), static_cast<int>(clientHeight), fullscreen, WindowProc);
    // The open window holds the video system by itself.
    Platform::NativeWindow::StopVideo();
    if (!created) {
        ShowError("Failed to create window");
        return false;
    }
    // A missing icon is no error: the window keeps the system's.
    handle.SetIcon(IconPath);
    // The mouse cursor never shows over the game.
    Platform::ShowCursor(false);
    handle.Show();
    return true;
}

void Window::SetFullscreen(bool toFullscreen) {
    const unsigned screenWidth = DesktopWidth();
    const unsigned screenHeight = DesktopHeight();
    if (toFullscreen) {
        presentParameters.backBufferWidth = screenWidth;
        presentParameters.backBufferHeight = screenHeight;
        presentParameters.backBufferFormat = Platform::BackBufferFormat::X8R8G8B8;
        presentParameters.windowed = false;
        handle.SetMode(true, static_cast<int>(screenWidth), static_cast<int>(screenHeight));
    } else {
        // The window fits on the screen; the back buffer keeps the resolution's size.
        presentParameters.backBufferWidth = width;
        presentParameters.backBufferHeight = height;
        presentParameters.backBufferFormat = Platform::BackBufferFormat::Unknown;
        presentParameters.windowed = true;
        handle.SetMode(false, static_cast<int>(std::min(width, screenWidth)), static_cast<int>(std::min(height, screenHeight)));
    }

    // Rebuilding the camera's view snaps its position to whole pixels: keep it as it was.
    Camera* camera = graphics != nullptr ? graphics->GetMainCamera() : nullptr;
    const Vec3 position = camera != nullptr ? camera->GetPosition() : Vec3{};
    if (graphics != nullptr) {
        graphics->OnLostDevice();
    }
    if (device != nullptr) {
        // A failed reset leaves the device lost; the graphics system resets it again later.
        device->Reset(presentParameters);
    }
    if (graphics != nullptr) {
        graphics->OnResetDevice();
    }
    if (camera != nullptr) {
        camera->GetPosition() = position;
    }
}

void Window::ToggleFullscreen() {
    fullscreen = !fullscreen;
    if (graphics != nullptr) {
        graphics->fullscreen = !graphics->fullscreen;
    }
    SetFullscreen(fullscreen);
}

void Window::HandleMessage(const Platform::WindowEvent& event) {
    switch (event.kind) {
    case Platform::WindowEventKind::Deactivate:
        handle.Minimise();
        inactive = true;
        leftSinceActivation = true;
        break;
    case Platform::WindowEventKind::Activate:
        // The focus a new window is given arrives as an activation at the first event pump,
        // after the device exists; only coming back after leaving re-applies the mode.
        if (!leftSinceActivation) {
            break;
        }
        leftSinceActivation = false;
        handle.Show();
        inactive = false;
        if (device != nullptr) {
            SetFullscreen(fullscreen);
        }
        break;
    case Platform::WindowEventKind::Minimise:
        inactive = true;
        leftSinceActivation = true;
        break;
    case Platform::WindowEventKind::Restore:
        inactive = false;
        break;
    default:
        break;
    }
}

unsigned Window::GetWidth() {
    if (fullscreen) {
        return DesktopWidth();
    }
    width = static_cast<unsigned>(ResolutionTable[resolutionIndex].width);
    return width;
}

unsigned Window::GetHeight() {
    if (fullscreen) {
        return DesktopHeight();
    }
    height = static_cast<unsigned>(ResolutionTable[resolutionIndex].height);
    return height;
}

void Window::WindowProc(const Platform::WindowEvent& event) {
    if (Instance != nullptr) {
        Instance->HandleMessage(event);
    }
}
