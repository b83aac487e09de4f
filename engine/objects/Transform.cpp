/*
 * Derives an object's world translation, rotation and scale from its local values and its parent's
 * world values. The setter here changes the local side alone, so the world side lags until
 * UpdateWorld runs, as Initialize makes it do. Parents have to be updated before their children,
 * or a child is placed by stale values.
 */
#include "engine/objects/Transform.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"

#include <cmath>

namespace {

// Degrees to radians, to the precision the world transform has always used.
constexpr double RadiansPerDegree = 0.0174532925199;

}  // namespace

Transform::Transform(IEntity* owner, Vec3 translation, Vec3 rotation, Vec3 scale)
    : IComponent(ComponentType::Transform, owner, "Transform", true),
      Translation(translation),
      WorldTranslation(translation),
      Scale(scale),
      Rotation(rotation),
      WorldScale(scale),
      WorldRotation(rotation) {
    owner->transform = this;
}

bool Transform::Initialize() {
    UpdateWorld();
    return true;
}

void Transform::SetTranslationXY(float x, float y) {
    Translation.x = x;
    Translation.y = y;
}

void Transform::UpdateWorld() {
    const IEntity& owner = *GetOwner();
    // Without a parent the inherit flags and Pivot are not consulted.
    if (owner.Parent == nullptr) {
        WorldTranslation = Translation;
        WorldRotation = Rotation;
        WorldScale = Scale;
        return;
    }
    const Transform& parent = *owner.Parent->GetTransform();

    if (owner.InheritPosition) {
        // The offset turns with the parent but is not stretched by its scale; the local z is dropped.
        Vec3 offset = Translation;
        // With the parent at 90 degrees, a local (2, 0) becomes about (0, 2); without Pivot it
        // stays (2, 0).
        if (owner.Pivot) {
            const double angle = static_cast<double>(parent.WorldRotation.z) * RadiansPerDegree;
            const float cosine = static_cast<float>(std::cos(angle));
            const float sine = static_cast<float>(std::sin(angle));
            // Both lines read Translation rather than offset, so the new x does not leak into y.
            offset.x = Translation.x * cosine - Translation.y * sine;
            offset.y = Translation.y * cosine + Translation.x * sine;
        }
        WorldTranslation = {parent.WorldTranslation.x + offset.x, parent.WorldTranslation.y + offset.y, parent.WorldTranslation.z};
    } else {
        WorldTranslation = Translation;
    }

    if (owner.InheritRotation) {
        // Angles add per axis without wrapping: 350 and 20 give 370.
        WorldRotation = {parent.WorldRotation.x + Rotation.x, parent.WorldRotation.y + Rotation.y, parent.WorldRotation.z + Rotation.z};
    } else {
        WorldRotation = Rotation;
    }

    if (owner.InheritScale) {
        // Scales multiply per axis, so a zero in the parent flattens the child on that axis.
        WorldScale = {Scale.x * parent.WorldScale.x, Scale.y * parent.WorldScale.y, Scale.z * parent.WorldScale.z};
    } else {
        WorldScale = Scale;
    }
}
