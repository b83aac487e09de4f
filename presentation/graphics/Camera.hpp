#pragma once

#include "engine/objects/ComponentRef.hpp"
#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec3.hpp"
#include "platform/graphics/DeviceTypes.hpp"
#include "platform/graphics/Matrix.hpp"

#include <array>

class Transform;

// Component type 2: decides which part of the world is on screen. It looks along +z from its
// position at an orthographic 1920 x 1080 picture scaled by the zoom, snaps its view to whole
// pixels and gives the colour the frame is cleared with. The graphics system keeps a default
// camera without owner.
class Camera : public IComponent {
public:
    // The class's script type, defined with its binding.
    Mivra::BoundType* GetDerivedType() const override;

    static constexpr Platform::Colour DefaultClearColour = 0xFFF57E6E;

    // With an owner the camera starts 4 units below and 35 units in front of it, turned as it is.
    explicit Camera(IEntity* owner);
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;
    // The graphics system stops drawing through a main camera that is destroyed.
    ~Camera() override;

    // Makes zoom and pixels per unit the settings "Camera Zoom Factor" and "Pixels Per Unit",
    // asked for after their group's caption, so that changing a setting changes the camera at
    // once; true.
    bool Initialize() override;

    // With an owner the view follows its x (16 units ahead with the follow flag) and its
    // rotation; the position is snapped to whole pixels and kept.
    void BuildView(Platform::Matrix& view);
    void BuildProjection(Platform::Matrix& projection);

    // Callers read and move the camera through it.
    Vec3& GetPosition() { return position; }
    void SetPosition(const Vec3& newPosition) { position = newPosition; }
    void SetPosition(float x, float y, float z) { position = {x, y, z}; }
    void SetRotation(const Vec3& newRotation) { rotation = newRotation; }
    void SetRotation(float x, float y, float z) { rotation = {x, y, z}; }
    void SetZNear(float nearZ) { nearPlane = nearZ; }
    void SetZFar(float farZ) { farPlane = farZ; }
    // Writes the value the zoom refers to, which is the setting once initialised.
    void SetZoom(float zoom) { *this->zoom = zoom; }
    float GetZoom() const { return *zoom; }
    // Kept, and never read for the picture.
    void SetDimensions(float newWidth, float newHeight) {
        width = newWidth;
        height = newHeight;
    }
    void SetClearColor(Platform::Colour colour) { clearColour = colour; }
    Platform::Colour GetClearColor() const { return clearColour; }
    // Makes the camera follow another object, or none for null; the view stops following an
    // owner once it is destroyed.
    void SetOwner(IEntity* newOwner);
    // The owner, null once it is destroyed.
    IEntity* GetLiveOwner() const { return liveOwner.Get(); }
    // Lets the view lead the owner by 16 units; nothing clears it.
    void SetFollowPlayers() { followPlayers = true; }
    // Keeps the transform in the first free of four places; a fifth is ignored. The place of a
    // player that is gone is free again.
    void AddPlayerPosition(Transform* player);
    // Snaps the stored position to whole pixels, as the view does.
    void SnapToNearestPixel();

    const Platform::Matrix& GetView() const { return view; }
    const Platform::Matrix& GetProjection() const { return projection; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    // A player that is gone reads null.
    std::array<Transform*, 4> GetPlayerPositions() const;

private:
    // The owner while it lives: a camera can be given an object that dies before it.
    Mivra::LiveReference<IEntity> liveOwner;
    bool followPlayers = false;
    // Registered by level loading; the view does not depend on them.
    std::array<ComponentRef<Transform>, 4> playerPositions{};
    Platform::Matrix view{};
    Platform::Matrix projection{};
    Vec3 position;  // in world units
    Vec3 rotation;  // in degrees; only y turns the view
    float nearPlane = -10.0f;
    float farPlane = 5000.0f;
    // The camera's own values until Initialize points zoom and pixelsPerUnit at the settings.
    float ownZoom = 16.0f;
    float ownPixelsPerUnit = 24.0f;
    float* zoom = &ownZoom;
    float* pixelsPerUnit = &ownPixelsPerUnit;
    float width = 1920.0f;
    float height = 1080.0f;
    Platform::Colour clearColour = DefaultClearColour;
};
