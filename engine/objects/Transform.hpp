#pragma once

#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec3.hpp"

// Component type 0, which every game object has: its local translation, rotation (degrees,
// z in the plane of the screen) and scale, and the same in world terms, following the parent
// object as the owner's inherit flags say.
class Transform : public IComponent {
public:
    // The class's script type, defined with its binding.
    Mivra::BoundType* GetDerivedType() const override;

    // The world values start equal to the local ones; the owner's cached Transform is set.
    Transform(IEntity* owner, Vec3 translation, Vec3 rotation, Vec3 scale);

    // Brings the world values up to date; true.
    bool Initialize() override;

    Vec3& GetTranslation() { return Translation; }
    Vec3& GetRotation() { return Rotation; }
    Vec3& GetScale() { return Scale; }
    Vec3& GetWorldTranslation() { return WorldTranslation; }
    Vec3& GetWorldRotation() { return WorldRotation; }
    Vec3& GetWorldScale() { return WorldScale; }

    void SetTranslationXY(float x, float y);
    void SetTranslation(Vec3 translation) { Translation = translation; }
    void SetScale(Vec3 scale) { Scale = scale; }

    // Recomputes the world values from the local ones and the parent's world values as they
    // stand (the parent is not brought up to date first).
    void UpdateWorld();

    // The world values are written only by UpdateWorld. The world translation sits beside the
    // local one: a physics step reads the one and writes the other of every body's owner.
    Vec3 Translation;
    Vec3 WorldTranslation;
    Vec3 Scale;
    Vec3 Rotation;
    Vec3 WorldScale;
    Vec3 WorldRotation;
};
