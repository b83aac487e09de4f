#pragma once

#include "engine/app/ISystem.hpp"
#include "platform/graphics/DeviceTypes.hpp"
#include "platform/graphics/Matrix.hpp"
#include "presentation/graphics/Camera.hpp"
#include "presentation/graphics/Window.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Font;
class GraphicsAdapter;
class GraphicsDevice;
class IndexBuffer;
class VertexBuffer;
}  // namespace Platform
class DX9_Font;
class ParticleEmitter;
class SpriteRenderer;
class Transform;

// The engine system "Graphics": owns the window, the device and the quad every sprite is drawn
// on, keeps a default camera and the level's main camera, and five render lists. Each frame it
// updates the lists and draws them in a fixed order into a letterboxed viewport, culling what
// lies too far from the current camera; nothing is depth-tested, so the order decides what
// covers what. A lost device skips frames until it is reset, and pauses a running game.
class GraphicsManager : public ISystem {
public:
    // The one graphics system, set by its constructor.
    static GraphicsManager* Instance;

    // Sprites farther than this from the current camera in x are not animated.
    static constexpr float UpdateDistance = 50.0f;
    // Sprites and emitters farther than these from the current camera are not drawn.
    static constexpr float CullingWidth = 65.0f;
    static constexpr float CullingHeight = 36.0f;

    // The colour is kept and never read. The window object is made, not yet opened.
    GraphicsManager(int resolutionIndex, const std::string& title, void* instance, uint32_t colour, bool fullscreen);
    ~GraphicsManager() override;

    // Opens the window and makes the device, then shows the loading text; false when the window
    // or the device cannot be made.
    bool Initialize() override;
    void Update(float dt) override;
    void Shutdown() override;

    void Render();
    // True when the frame is to be skipped because the device is lost.
    bool CheckDevice();
    // The hooks around a device reset; a window's mode switch calls them too.
    void OnLostDevice();
    void OnResetDevice();

    // Null before the device is made.
    Platform::GraphicsDevice* GetDevice() const { return device.get(); }
    Window& GetWindow() { return *window; }

    // The current camera: the level's main camera when set, else the default camera.
    Camera* GetMainCamera() { return mainCamera != nullptr ? mainCamera : &defaultCamera; }
    // Null is ignored.
    void SetMainCamera(Camera* camera);
    void ClearMainCamera() { mainCamera = nullptr; }
    // A camera that is destroyed stops being the main camera; the default camera takes over.
    void ForgetCamera(const Camera* camera) {
        if (mainCamera == camera) {
            mainCamera = nullptr;
        }
    }
    // The window is inactive: deactivated or minimised.
    bool IsPaused() const;
    int GetScreenResolution() const;
    // Switches to another row of the resolution table; a windowed switch passes through
    // fullscreen once.
    void SetResolution(int index);

    // Whether the renderer's position, or the point, lies in the culling window around the
    // current camera; z is ignored.
    bool IsInBounds(const SpriteRenderer* renderer);
    bool IsInBoundsVec(float x, float y, float z);

    // Render lists. Renderers may be added more than once and are drawn once per entry;
    // removing takes out the first entry only, keeping the order of the others.
    void AddSprite(SpriteRenderer* renderer) { sprites.push_back(renderer); }
    void AddBackground(SpriteRenderer* renderer) { backgrounds.push_back(renderer); }
    void AddOverlaySprite(SpriteRenderer* renderer) { overlaySprites.push_back(renderer); }
    // Null is ignored.
    void AddParticleEmitter(ParticleEmitter* emitter);
    void AddText(DX9_Font* text);
    void RemoveSprite(SpriteRenderer* renderer);
    void RemoveBackground(SpriteRenderer* renderer);
    void RemoveOverlaySprite(SpriteRenderer* renderer);
    void RemoveParticleEmitter(ParticleEmitter* emitter);
    void RemoveText(DX9_Font* text);
    void ClearParticleEmitters() { particleEmitters.clear(); }
    // Moves the overlay of the object named "WallImage" to the front of the overlay list, so
    // that it is drawn beneath the other overlays.
    void BringWallImageToFront();

    const std::vector<SpriteRenderer*>& GetSprites() const { return sprites; }
    const std::vector<SpriteRenderer*>& GetBackgrounds() const { return backgrounds; }
    const std::vector<SpriteRenderer*>& GetOverlaySprites() const { return overlaySprites; }
    const std::vector<ParticleEmitter*>& GetParticleEmitters() const { return particleEmitters; }
    const std::vector<DX9_Font*>& GetTexts() const { return texts; }

    // Store the world matrix of a debug shape in the debug world matrix; nothing draws it.
    void DebugDrawBox(Transform& transform, float width, float height);
    void DebugDrawCircle(Transform& transform, float radius);
    void DebugDrawWireframe(Transform& transform);
    const Platform::Matrix& GetDebugWorldMatrix() const { return debugWorld; }

    // The presentation mode; negated together with the window's by Window::ToggleFullscreen.
    bool fullscreen;

private:
    bool CreateDevice();
    void CreateSharedBuffers();
    void DrawLoadingScreen();
    // Clears target and depth in the current camera's clear colour.
    void ClearTarget();
    // Sets the letterboxed viewport of the game's picture.
    void SetViewport();
    void SetCameraTransforms();
    void DrawSprites(const std::vector<SpriteRenderer*>& list, bool culled);
    void DrawParticleEmitters();
    // Resets the device with the creation parameters between the two hooks.
    void ResetDevice(bool reportFailure);

    Platform::Matrix debugWorld = Platform::MatrixIdentity();
    Platform::Colour boxColour = 0xFFFFD90F;
    // Stands for the graphics driver; makes the device.
    std::unique_ptr<Platform::GraphicsAdapter> adapter;
    std::unique_ptr<Platform::GraphicsDevice> device;
    // The parameters the device was made with, used again for every reset after a loss.
    Platform::PresentParameters creationParameters;
    std::unique_ptr<Platform::VertexBuffer> quadVertices;
    std::unique_ptr<Platform::IndexBuffer> quadIndices;
    // Debug line strips: two box outlines and a circle, made with the device and never drawn.
    std::unique_ptr<Platform::VertexBuffer> boxStripA;
    std::unique_ptr<Platform::VertexBuffer> boxStripB;
    std::unique_ptr<Platform::VertexBuffer> circleStrip;
    std::unique_ptr<Platform::Font> debugFont;
    // The level's camera; null uses the default camera.
    Camera* mainCamera;
    Camera defaultCamera{nullptr};
    std::vector<SpriteRenderer*> sprites;
    std::vector<ParticleEmitter*> particleEmitters;
    std::vector<SpriteRenderer*> backgrounds;
    std::vector<SpriteRenderer*> overlaySprites;
    std::vector<DX9_Font*> texts;
    std::unique_ptr<Window> window;
    // The last Present reported the device lost.
    bool deviceLost = false;
    int resolutionIndex;
    // Initialize has completed.
    bool initialised = false;
};
