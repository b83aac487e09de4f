/*
 * Creates the window, device and shared buffers, then on each frame updates the registered
 * renderers and draws them through the current camera. Update advances the lists; Render clears,
 * sets viewport and camera matrices, and paints the lists from back to front. The result of
 * Present is kept in deviceLost, which makes the next Render test the device before it draws.
 * Every reset runs between OnLostDevice and OnResetDevice, the second of which restores the
 * device's states. The lists hold raw pointers that other objects own, and the global Paused flag
 * stops particles and texts.
 */
#include "presentation/graphics/GraphicsManager.hpp"

#include "engine/app/Engine.hpp"
#include "engine/app/GameState.hpp"
#include "engine/objects/IEntity.hpp"
#include "gameplay/menus/PauseMenuRequest.hpp"
#include "engine/app/ResolutionTable.hpp"
#include "engine/objects/Transform.hpp"
#include "platform/graphics/GraphicsAdapter.hpp"
#include "platform/os/MessageBox.hpp"
#include "platform/window/WindowEvent.hpp"
#include "presentation/graphics/DX9_Font.hpp"
#include "presentation/graphics/Letterbox.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "presentation/sound/SoundManager.hpp"

#include <algorithm>
#include <cmath>

GraphicsManager* GraphicsManager::Instance = nullptr;

namespace {

constexpr Platform::Colour BoxColourB = 0xFF0000FF;
// 60 segments of 6 degrees make the full 360, so the two constants must change together.
constexpr int CircleSegments = 60;
constexpr float DegreesPerCircleSegment = 6.0f;
constexpr float RadiansPerDegree = 0.017453292f;
constexpr const char* WallImageName = "WallImage";
constexpr const char* LoadingText = "LOADING QUORRIN...";
constexpr Platform::Colour LoadingBackground = 0xFF000000;
constexpr Platform::Colour LoadingTextColour = 0xFFFFFFFF;

void ShowError(const char* text) { Platform::MessageBox(nullptr, text, nullptr, Platform::MB_OK); }

// An item that is not in the list leaves it unchanged. Erasing, rather than swapping with the last
// entry, matters because list order is drawing order.
template <typename Item>
void RemoveFirst(std::vector<Item*>& list, Item* item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) {
        list.erase(found);
    }
}

SoundManager* Sound() { return Engine::Instance != nullptr ? Engine::Instance->sound : nullptr; }

// Multiplies in the order scale, rotation about X, Y and Z, translation. Matrix products do not
// commute, so another order would place the shape elsewhere.
Platform::Matrix DebugWorld(const Vec3& scale, const Vec3& rotation, const Vec3& translation) {
    Platform::Matrix world = Platform::MatrixMultiply(Platform::MatrixScaling(scale.x, scale.y, scale.z), Platform::MatrixRotationX(rotation.x));
    world = Platform::MatrixMultiply(world, Platform::MatrixRotationY(rotation.y));
    world = Platform::MatrixMultiply(world, Platform::MatrixRotationZ(rotation.z));
    return Platform::MatrixMultiply(world, Platform::MatrixTranslation(translation.x, translation.y, translation.z));
}

// The buffer's size is given in bytes, hence the count times the vertex size. The caller owns the
// result.
std::unique_ptr<Platform::VertexBuffer> LineStrip(const std::vector<Platform::ColouredVertex>& vertices) {
    auto buffer = std::make_unique<Platform::VertexBuffer>(static_cast<uint32_t>(vertices.size() * sizeof(Platform::ColouredVertex)),
                                                           Platform::ColouredVertexFormat);
    std::copy(vertices.begin(), vertices.end(), static_cast<Platform::ColouredVertex*>(buffer->Lock()));
    buffer->Unlock();
    return buffer;
}

// Four corners of a 2 x 2 square around the origin; the fifth vertex repeats the first, because a
// line strip does not close itself.
std::vector<Platform::ColouredVertex> BoxOutline(Platform::Colour colour) {
    return {{-1, 1, 0, colour}, {-1, -1, 0, colour}, {1, -1, 0, colour}, {1, 1, 0, colour}, {-1, 1, 0, colour}};
}

}  // namespace

// mainCamera is declared before defaultCamera, so only the address of the default camera may be
// taken here; the camera itself is not constructed yet.
GraphicsManager::GraphicsManager(int resolutionIndex, const std::string& title, void* instance, uint32_t, bool fullscreen)
    : ISystem("Graphics", GraphicsSystemId),
      fullscreen(fullscreen),
      mainCamera(&defaultCamera),
      window(std::make_unique<Window>(resolutionIndex, title, instance, fullscreen)),
      resolutionIndex(resolutionIndex) {
    window->graphics = this;
    Instance = this;
}

GraphicsManager::~GraphicsManager() {
    // A manager destroyed after another has taken over Instance must leave that pointer alone.
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool GraphicsManager::Initialize() {
    // The window comes first because CreateDevice needs its handle.
    if (!window->Create() || !CreateDevice()) {
        return false;
    }
    // Set only after CreateDevice, whose own call of OnResetDevice must not yet unpause the sound.
    initialised = true;
    DrawLoadingScreen();
    return true;
}

bool GraphicsManager::CreateDevice() {
    adapter = Platform::GraphicsAdapter::Create();
    if (adapter == nullptr) {
        ShowError("Failed to create Direct3D interface object");
        return false;
    }
    // resolutionIndex must name a row of the table.
    const Resolution& resolution = ResolutionTable[resolutionIndex];
    creationParameters.backBufferWidth = static_cast<uint32_t>(resolution.width);
    creationParameters.backBufferHeight = static_cast<uint32_t>(resolution.height);
    creationParameters.backBufferFormat = fullscreen ? Platform::BackBufferFormat::X8R8G8B8 : Platform::BackBufferFormat::A8R8G8B8;
    creationParameters.windowed = !fullscreen;
    window->presentParameters = creationParameters;

    device = adapter->CreateDevice(window->GetHandle(), creationParameters);
    if (device == nullptr) {
        return false;
    }
    // The window only borrows the device; this class keeps the ownership.
    window->device = device.get();
    CreateSharedBuffers();
    debugFont = device->CreateFont({16, 8, 700, false, "Times New Roman"});
    // A new device starts with default states, just as a reset one does, so the same hook sets it
    // up.
    OnResetDevice();
    return true;
}

void GraphicsManager::CreateSharedBuffers() {
    // The quad of every sprite: 2 x 2 world units before the object's scale.
    quadVertices = std::make_unique<Platform::VertexBuffer>(4 * sizeof(Platform::TexturedVertex), Platform::TexturedVertexFormat);
    auto* quad = static_cast<Platform::TexturedVertex*>(quadVertices->Lock());
    // The texture coordinates run from 0 to 0.25 both ways, so as built the quad covers the top
    // left sixteenth of a texture.
    quad[0] = {-1, 1, 0, 0xFFFFFFFF, 0.0f, 0.0f};
    quad[1] = {1, 1, 0, 0xFFFFFFFF, 0.25f, 0.0f};
    quad[2] = {-1, -1, 0, 0xFFFFFFFF, 0.0f, 0.25f};
    quad[3] = {1, -1, 0, 0xFFFFFFFF, 0.25f, 0.25f};
    quadVertices->Unlock();
    quadIndices = std::make_unique<Platform::IndexBuffer>(6);
    // Two triangles that share the edge between corners 1 and 2, both wound clockwise.
    const uint16_t order[] = {0, 1, 2, 2, 1, 3};
    std::copy(std::begin(order), std::end(order), quadIndices->Lock());
    quadIndices->Unlock();

    boxStripA = LineStrip(BoxOutline(boxColour));
    boxStripB = LineStrip(BoxOutline(BoxColourB));
    std::vector<Platform::ColouredVertex> circle;
    // The loop includes 60, giving 61 points: the last lies at 360 degrees and closes the circle
    // on the first. For k = 15 the angle is 90 degrees and the point about (0, 1).
    for (int k = 0; k <= CircleSegments; ++k) {
        const float angle = static_cast<float>(k) * DegreesPerCircleSegment * RadiansPerDegree;
        circle.push_back({std::cos(angle), std::sin(angle), 0.0f, BoxColourB});
    }
    circleStrip = LineStrip(circle);
}

void GraphicsManager::DrawLoadingScreen() {
    std::unique_ptr<Platform::Font> font = device->CreateFont({16, 8, 700, false, "Arial"});
    // Without a font the loading text is skipped, and Initialize still succeeds.
    if (font == nullptr) {
        return;
    }
    device->Clear(Platform::ClearTarget | Platform::ClearZBuffer, LoadingBackground, 1.0f, 0);
    device->BeginScene();
    const Platform::TextRectangle rectangle{0, 0, static_cast<int32_t>(window->GetWidth()), static_cast<int32_t>(window->GetHeight())};
    font->DrawText(LoadingText, rectangle, Platform::DrawTextCentre | Platform::DrawTextVerticalCentre, LoadingTextColour);
    device->EndScene();
    device->Present();
}

// Backgrounds and overlays are updated at any distance from the camera, and like the sprites they
// go on updating while the game is paused.
void GraphicsManager::Update(float dt) {
    for (SpriteRenderer* background : backgrounds) {
        if (background->enabled) {
            background->Update(dt);
        }
    }
    const float cameraX = GetMainCamera()->GetPosition().x;
    for (SpriteRenderer* sprite : sprites) {
        if (!sprite->enabled) {
            continue;
        }
        // Only x counts, and the limit itself is outside: with the camera at 100, a sprite at 149
        // is animated and one at 150 is not.
        if (std::fabs(sprite->GetPosition().x - cameraX) < UpdateDistance) {
            sprite->Update(dt);
        } else if (!sprite->IsTileMode()) {
            // Sprites are drawn up to 65 units away but animated only below 50. One in between
            // still needs a current world matrix, or it would be drawn at an old place.
            sprite->UpdateWorldMatrix();
        }
    }
    for (SpriteRenderer* overlay : overlaySprites) {
        if (overlay->enabled) {
            overlay->Update(dt);
        }
    }
    if (!Paused) {
        for (ParticleEmitter* emitter : particleEmitters) {
            if (emitter != nullptr && emitter->enabled) {
                emitter->Update(dt);
            }
        }
    }
}

void GraphicsManager::Render() {
    if (device == nullptr) {
        return;
    }
    if (deviceLost) {
        // Lost means that the device cannot be reset yet, so the frame is skipped. NotReset means
        // that it can be, and drawing then goes on in the same frame.
        const Platform::DeviceStatus status = device->TestCooperativeLevel();
        if (status == Platform::DeviceStatus::Lost) {
            return;
        }
        if (status == Platform::DeviceStatus::NotReset) {
            ResetDevice(true);
        }
    }

    // Clear reaches no farther than the current viewport. It is therefore widened to the whole
    // window first, or the bars beside the letterboxed picture would keep old pixels. Starting
    // from the device's viewport keeps its depth range.
    Platform::Viewport whole = device->GetViewport();
    whole.x = 0;
    whole.y = 0;
    whole.width = window->GetWidth();
    whole.height = window->GetHeight();
    device->SetViewport(whole);
    ClearTarget();
    SetViewport();
    ClearTarget();
    // Comes after ClearTarget, which may give the camera new dimensions, so that the matrices are
    // built with those in place.
    SetCameraTransforms();

    device->BeginScene();
    // OnResetDevice leaves the depth test on, so it is switched off here for every frame; the
    // order of the calls below then decides what covers what.
    device->SetRenderState(Platform::RenderState::ZEnable, 0);
    // A negative scale, such as ParallaxBG uses to mirror a layer, reverses the winding of the
    // quad, and back-face culling would drop it.
    device->SetRenderState(Platform::RenderState::CullMode, Platform::CullNone);
    DrawSprites(backgrounds, false);
    // The only sprite list tested against the culling window; backgrounds and overlays are drawn
    // wherever they are.
    DrawSprites(sprites, true);
    // While paused, particles and texts vanish from the picture, but the overlays stay.
    if (!Paused) {
        DrawParticleEmitters();
    }
    DrawSprites(overlaySprites, false);
    if (!Paused) {
        for (DX9_Font* text : texts) {
            if (text->enabled) {
                text->Draw();
            }
        }
    }
    device->EndScene();
    const Platform::PresentResult presented = device->Present();
    // Set anew after each Present, so one successful frame is enough to skip the device test in
    // the next.
    deviceLost = presented == Platform::PresentResult::DeviceLost || presented == Platform::PresentResult::DeviceRemoved;
}

// Every enabled renderer in a list must have an owner, since its visibility is asked for without a
// null test.
void GraphicsManager::DrawSprites(const std::vector<SpriteRenderer*>& list, bool culled) {
    for (SpriteRenderer* renderer : list) {
        if (renderer->enabled && renderer->GetOwner()->IsVisible() && (!culled || IsInBounds(renderer))) {
            renderer->Draw(*quadVertices, *quadIndices);
        }
    }
}

void GraphicsManager::DrawParticleEmitters() {
    for (ParticleEmitter* emitter : particleEmitters) {
        if (emitter == nullptr || !emitter->Active) {
            continue;
        }
        // An emitter on an object is drawn wherever it is.
        const Vec3& position = emitter->position;
        // Without an owner, the emitter's own position decides.
        if (emitter->GetOwner() != nullptr || IsInBoundsVec(position.x, position.y, position.z)) {
            emitter->UpdateAndDraw(*device);
        }
    }
}

// After a reset the answer is false, so the frame goes on. A driver error posts the quit event and
// still returns true, to keep the caller from drawing. With no device the answer is false, and
// Render then returns by its own test.
bool GraphicsManager::CheckDevice() {
    if (device == nullptr) {
        return false;
    }
    switch (device->TestCooperativeLevel()) {
    case Platform::DeviceStatus::Lost:
        return true;
    case Platform::DeviceStatus::DriverInternalError:
        ShowError("FATAL INTERNAL ERROR DETECTED.\n APPLICATION QUITTING");
        Platform::PostQuitEvent();
        return true;
    case Platform::DeviceStatus::NotReset:
        ResetDevice(false);
        return false;
    case Platform::DeviceStatus::Ok:
        break;
    }
    return false;
}

// Direct3D 9 refuses a reset while resources in its default memory pool are still held, so the
// fonts get their lost hook first. Render asks for a message on failure, CheckDevice does not.
void GraphicsManager::ResetDevice(bool reportFailure) {
    OnLostDevice();
    if (!device->Reset(creationParameters) && reportFailure) {
        ShowError("FAILED TO RESET DEVICE");
    }
    OnResetDevice();
}

void GraphicsManager::OnLostDevice() {
    if (debugFont != nullptr) {
        debugFont->OnLostDevice();
    }
    for (DX9_Font* text : texts) {
        text->OnLostDevice();
    }
    // Testing Paused keeps a second loss from requesting another pause menu. As a window's mode
    // switch also comes through here, switching during play pauses the game too.
    if (GameState == GameplayState && !Paused) {
        RequestPauseMenu(GetMainCamera()->GetPosition());
        Paused = true;
        if (SoundManager* sound = Sound()) {
            sound->PauseAll();
        }
    }
}

void GraphicsManager::OnResetDevice() {
    if (device != nullptr) {
        // A reset puts transforms, sampler states and render states back to their defaults, so all
        // that the drawing relies on is set again here.
        SetCameraTransforms();
        device->SetSamplerState(Platform::SamplerState::MagFilter, Platform::FilterLinear);
        device->SetSamplerState(Platform::SamplerState::MinFilter, Platform::FilterLinear);
        device->SetSamplerState(Platform::SamplerState::MipFilter, Platform::FilterLinear);
        // The vertices carry colours and no normals, so Direct3D's lighting, on by default, has to
        // be off for those colours to show.
        device->SetRenderState(Platform::RenderState::Lighting, 0);
        // Source times alpha plus destination times one minus alpha: at alpha 0.25 a pixel is a
        // quarter sprite and three quarters what was behind it.
        device->SetRenderState(Platform::RenderState::SourceBlend, Platform::BlendSourceAlpha);
        device->SetRenderState(Platform::RenderState::DestinationBlend, Platform::BlendInverseSourceAlpha);
        // Selecting the texture argument takes alpha from the texture alone; the alpha of the
        // vertex colour plays no part.
        device->SetTextureStageState(Platform::TextureStageState::AlphaArgument1, Platform::ArgumentTexture);
        device->SetTextureStageState(Platform::TextureStageState::AlphaOperation, Platform::OperationSelectArgument1);
        device->SetRenderState(Platform::RenderState::CullMode, Platform::CullNone);
        device->SetRenderState(Platform::RenderState::AlphaBlendEnable, 1);
        device->SetRenderState(Platform::RenderState::ZEnable, 1);
    }
    if (debugFont != nullptr) {
        debugFont->OnResetDevice();
    }
    for (DX9_Font* text : texts) {
        text->OnResetDevice();
    }
    // The game stays paused: the pause menu resumes it.
    if (initialised) {
        if (SoundManager* sound = Sound()) {
            sound->UnpauseAll();
        }
    }
    deviceLost = false;
}

void GraphicsManager::ClearTarget() {
    Camera* camera = GetMainCamera();
    device->Clear(Platform::ClearTarget | Platform::ClearZBuffer, camera->GetClearColor(), 1.0f, 0);
    // The level's camera learns the resolution's size; the default camera keeps its own.
    if (camera == mainCamera && camera != &defaultCamera) {
        const Resolution& resolution = ResolutionTable[resolutionIndex];
        camera->SetDimensions(static_cast<float>(resolution.width), static_cast<float>(resolution.height));
    }
}

void GraphicsManager::SetViewport() {
    int screenWidth = 0;
    int screenHeight = 0;
    // The letterbox is fitted to the desktop's size, not to the window's.
    Platform::NativeWindow::GetDesktopSize(screenWidth, screenHeight);
    Platform::Viewport letterbox =
        LetterboxViewport(ResolutionTable[resolutionIndex], static_cast<unsigned>(screenWidth), static_cast<unsigned>(screenHeight), fullscreen);
    // LetterboxViewport leaves the depth range at its default, so the range in use on the device
    // is carried over.
    letterbox.minZ = device->GetViewport().minZ;
    letterbox.maxZ = device->GetViewport().maxZ;
    device->SetViewport(letterbox);
}

void GraphicsManager::SetCameraTransforms() {
    Camera* camera = GetMainCamera();
    Platform::Matrix view;
    Platform::Matrix projection;
    camera->BuildView(view);
    camera->BuildProjection(projection);
    device->SetTransform(Platform::TransformState::View, view);
    device->SetTransform(Platform::TransformState::Projection, projection);
}

// Afterwards Render and CheckDevice return at once on the null device, and IsPaused and
// GetScreenResolution answer without a window. GetWindow must not be called any more.
void GraphicsManager::Shutdown() {
    device.reset();
    adapter.reset();
    quadIndices.reset();
    quadVertices.reset();
    boxStripA.reset();
    boxStripB.reset();
    circleStrip.reset();
    debugFont.reset();
    window.reset();
    ParticleEmitter::ReleaseSharedBuffer();
    // The renderers and emitters belong to their objects, which free them; only the textures
    // that sprites were loaded with are released here.
    for (SpriteRenderer* renderer : sprites) {
        renderer->Release();
    }
    for (ParticleEmitter* emitter : particleEmitters) {
        if (emitter != nullptr) {
            emitter->Release();
        }
    }
    sprites.clear();
    particleEmitters.clear();
}

// To go back to the default camera, call ClearMainCamera.
void GraphicsManager::SetMainCamera(Camera* camera) {
    if (camera != nullptr) {
        mainCamera = camera;
    }
}

// This is the window's state, separate from the global Paused that holds back particles and texts.
bool GraphicsManager::IsPaused() const { return window != nullptr && window->IsPaused(); }

int GraphicsManager::GetScreenResolution() const { return window != nullptr ? window->resolutionIndex : resolutionIndex; }

void GraphicsManager::SetResolution(int index) {
    if (index == resolutionIndex) {
        return;
    }
    // The new row and size are stored on the window before the mode calls below, so that these
    // find them in place. The index must name a row of the table.
    resolutionIndex = index;
    window->resolutionIndex = index;
    window->width = static_cast<unsigned>(ResolutionTable[index].width);
    window->height = static_cast<unsigned>(ResolutionTable[index].height);
    if (!fullscreen) {
        window->SetFullscreen(true);
    }
    window->SetFullscreen(fullscreen);
}

// Only the position counts, not the sprite's size: a wide sprite is dropped once its position
// leaves the window, even if an edge would still show.
bool GraphicsManager::IsInBounds(const SpriteRenderer* renderer) {
    const Vec3& position = renderer->GetPosition();
    return IsInBoundsVec(position.x, position.y, position.z);
}

bool GraphicsManager::IsInBoundsVec(float x, float y, float) {
    const Vec3& camera = GetMainCamera()->GetPosition();
    return std::fabs(x - camera.x) <= CullingWidth && std::fabs(y - camera.y) <= CullingHeight;
}

void GraphicsManager::AddParticleEmitter(ParticleEmitter* emitter) {
    if (emitter != nullptr) {
        particleEmitters.push_back(emitter);
    }
}

// The loops over texts call each entry without a null test, so null has to be kept out here.
void GraphicsManager::AddText(DX9_Font* text) {
    if (text != nullptr) {
        texts.push_back(text);
    }
}

// A renderer must be taken out before it is destroyed, as the list would keep a dangling pointer.
// Never remove one from inside a loop over the same list, because erasing invalidates the loop's
// iterator.
void GraphicsManager::RemoveSprite(SpriteRenderer* renderer) { RemoveFirst(sprites, renderer); }

void GraphicsManager::RemoveBackground(SpriteRenderer* renderer) { RemoveFirst(backgrounds, renderer); }

void GraphicsManager::RemoveOverlaySprite(SpriteRenderer* renderer) { RemoveFirst(overlaySprites, renderer); }

void GraphicsManager::RemoveParticleEmitter(ParticleEmitter* emitter) {
    if (emitter != nullptr) {
        RemoveFirst(particleEmitters, emitter);
    }
}

void GraphicsManager::RemoveText(DX9_Font* text) {
    if (text != nullptr) {
        RemoveFirst(texts, text);
    }
}

// This is a swap, not a shift: A, B, WallImage, C becomes WallImage, B, A, C, so the former first
// overlay moves up to the vacated place. With no such overlay the list stays as it is.
void GraphicsManager::BringWallImageToFront() {
    const auto wallImage = std::find_if(overlaySprites.begin(), overlaySprites.end(),
                                        [](const SpriteRenderer* overlay) { return overlay->GetOwner()->GetName() == WallImageName; });
    if (wallImage != overlaySprites.end()) {
        std::iter_swap(wallImage, overlaySprites.begin());
    }
}

// Dividing by the world scale turns the size into a factor relative to the object: width 6 at
// scale 2 gives 3. The x and y scales must not be zero.
void GraphicsManager::DebugDrawBox(Transform& transform, float width, float height) {
    const Vec3& scale = transform.WorldScale;
    debugWorld = DebugWorld({width / scale.x, height / scale.y, scale.z}, transform.WorldRotation, transform.WorldTranslation);
}

void GraphicsManager::DebugDrawCircle(Transform& transform, float radius) {
    debugWorld = DebugWorld({2.0f * radius, 2.0f * radius / transform.Scale.y, transform.Scale.z}, transform.Rotation, transform.Translation);
}

// The three debug methods share one matrix, so the last call wins.
void GraphicsManager::DebugDrawWireframe(Transform& transform) {
    debugWorld = DebugWorld(transform.WorldScale, transform.WorldRotation, transform.WorldTranslation);
}
