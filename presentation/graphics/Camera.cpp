/*
 * Turns a position, a rotation about y and a zoom into the view and projection matrices of an
 * orthographic picture. BuildView first refreshes x and the rotation from a living owner, then
 * snaps the position and builds the view from it; y and z stay as the constructor or a caller set
 * them. Zoom and pixels per unit are read through pointers at each build, so a changed setting
 * needs no call here.
 */
#include "presentation/graphics/Camera.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/data/Settings.hpp"
#include "engine/objects/Transform.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/NumberConversion.hpp"

#include <algorithm>
#include <cmath>

namespace {

// The caption of the camera's group of settings, asked for before the group's settings.
constexpr const char* SettingsCaption = "___ CAMERA SETTINGS ___";

constexpr float HeightBelowOwner = 4.0f;
constexpr float DistanceInFrontOfOwner = 35.0f;
constexpr float FollowLead = 16.0f;
constexpr float RadiansPerDegree = 0.017453292f;
// The virtual screen the projection shows, whatever the resolution.
constexpr float ScreenWidth = 1920.0f;
constexpr float ScreenHeight = 1080.0f;

// Scales to pixels, drops the fraction and scales back: at 24 pixels per unit, 1.03 becomes 24.72,
// then 24, then 1.0. pixelsPerUnit must not be zero, as it divides.
float SnapToPixel(float value, float pixelsPerUnit) { return static_cast<float>(TruncateToInt(value * pixelsPerUnit)) / pixelsPerUnit; }

}  // namespace

Camera::Camera(IEntity* owner) : IComponent(ComponentType::Camera, owner, "component", true), liveOwner(owner) {
    if (owner != nullptr && owner->GetTransform() != nullptr) {
        const Transform& transform = *owner->GetTransform();
        position = {transform.Translation.x, transform.Translation.y - HeightBelowOwner, transform.Translation.z - DistanceInFrontOfOwner};
        rotation = transform.Rotation;
    }
}

Camera::~Camera() {
    if (GraphicsManager::Instance != nullptr) {
        GraphicsManager::Instance->ForgetCamera(this);
    }
}

bool Camera::Initialize() {
    if (GlobalSettings != nullptr) {
        float* caption = nullptr;
        GlobalSettings->GetFloat(SettingsCaption, caption);
        GlobalSettings->GetFloat("Camera Zoom Factor", zoom);
        GlobalSettings->GetFloat("Pixels Per Unit", pixelsPerUnit);
    }
    return true;
}

void Camera::SetOwner(IEntity* newOwner) {
    // Both records of the owner change together: BuildView reads only liveOwner, while the base
    // class keeps its own.
    IComponent::SetOwner(newOwner);
    liveOwner = newOwner;
}

void Camera::BuildView(Platform::Matrix& out) {
    IEntity* owner = liveOwner.Get();
    if (owner != nullptr && owner->GetTransform() != nullptr) {
        const Transform& transform = *owner->GetTransform();
        position.x = transform.Translation.x;
        rotation = transform.Rotation;
        if (followPlayers) {
            // Added to the x just read from the owner, not to last frame's, so the lead does not
            // pile up.
            position.x += FollowLead;
        }
    }
    SnapToNearestPixel();
    const float angle = rotation.y * RadiansPerDegree;
    const Platform::Vector3 eye{position.x, position.y, position.z};
    // A point one unit ahead of the eye: a y rotation of 0 looks along +z, 90 along +x.
    const Platform::Vector3 target{position.x + std::sin(angle), position.y, position.z + std::cos(angle)};
    view = Platform::MatrixLookAtLH(eye, target, {0.0f, 1.0f, 0.0f});
    out = view;
}

void Camera::BuildProjection(Platform::Matrix& out) {
    projection = Platform::MatrixOrthoLH(ScreenWidth, ScreenHeight, nearPlane, farPlane);
    // A larger zoom shows less of the world: at 16 the picture spans 1920 / 16 = 120 units by
    // 67.5.
    projection.m[0][0] *= *zoom;
    projection.m[1][1] *= *zoom;
    out = projection;
}

void Camera::AddPlayerPosition(Transform* player) {
    const auto freePlace =
        std::find_if(playerPositions.begin(), playerPositions.end(), [](const ComponentRef<Transform>& place) { return place.Get() == nullptr; });
    if (freePlace != playerPositions.end()) {
        *freePlace = player;
    }
}

std::array<Transform*, 4> Camera::GetPlayerPositions() const {
    std::array<Transform*, 4> players{};
    // Players keep their places, so a null can stand between two live ones and callers must test
    // each entry.
    for (size_t place = 0; place < players.size(); ++place) {
        players[place] = playerPositions[place].Get();
    }
    return players;
}

void Camera::SnapToNearestPixel() {
    position.x = SnapToPixel(position.x, *pixelsPerUnit);
    position.y = SnapToPixel(position.y, *pixelsPerUnit);
}
