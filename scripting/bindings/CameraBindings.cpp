// The script view of the sprite renderer, the player's head and the camera: SpriteRenderer,
// HeadController and Camera.

#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/HeadController.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "presentation/graphics/Camera.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "scripting/bindings/GameBinding.hpp"
#include "scripting/bindings/ScriptOwnedComponent.hpp"

using Mivra::BindAdapter;
using Mivra::BindAdapterGetterSetter;
using Mivra::BindField;
using Mivra::BindGetterSetter;
using Mivra::BindMethod;
using Mivra::BoundType;
using Mivra::LibraryBuilder;

// Fills the script tables of three engine classes and tells which script type an object of each
// class has. Each Bind function gets the builder and the type from its caller and adds one row per
// script member. Most rows name the native member directly; where the script's form of the
// arguments differs, the row names a small adapter from the unnamed namespace. Of the three tables
// only HeadController's has constructor rows, so it alone also binds the component destructor.
Mivra::BoundType* SpriteRenderer::GetDerivedType() const { return Mivra::TypeId<SpriteRenderer>(); }
Mivra::BoundType* Camera::GetDerivedType() const { return Mivra::TypeId<Camera>(); }
Mivra::BoundType* HeadController::GetDerivedType() const { return Mivra::TypeId<HeadController>(); }

namespace {

// Scripts give colours as red, green and blue on 0-255 and alpha on 0-1, in one Real4.
void SetRendererColor(SpriteRenderer* renderer, Vec4 colour) { renderer->SetColor(colour.x, colour.y, colour.z, colour.w); }

// This pair takes the camera as first argument, the shape an adapter row calls. Reading goes
// through GetLiveOwner and writing through SetOwner.
IEntity* GetCameraOwner(Camera* camera) { return camera->GetLiveOwner(); }
void SetCameraOwner(Camera* camera, IEntity* owner) { camera->SetOwner(owner); }

}  // namespace

void BindSpriteRenderer(LibraryBuilder& builder, BoundType* type) {
    using ChangeByName = void (SpriteRenderer::*)(const std::string&);
    // ChangeSprite is overloaded, so its bare address would be ambiguous as a template argument;
    // the cast picks the overload that takes a name. The name arrives cut at its first NUL byte.
    BindMethod<static_cast<ChangeByName>(&SpriteRenderer::ChangeSprite)>(builder, type, "ChangeSprite");
    BindMethod<&SpriteRenderer::AddSprite>(builder, type, "AddSprite");
    BindMethod<&SpriteRenderer::GetPosition>(builder, type, "GetPosition");
    // The adapter spreads one Real4 over four arguments without scaling or clamping: (255, 128, 0,
    // 0.5) becomes SetColor(255, 128, 0, 0.5).
    BindAdapter<SetRendererColor>(builder, type, "SetColor");
    BindMethod<&SpriteRenderer::GetColor>(builder, type, "GetColor");
    BindMethod<&SpriteRenderer::GetCurrentSprite>(builder, type, "GetCurrentSprite");
    BindField<&SpriteRenderer::XOffset>(builder, type, "XOffset");
    BindField<&SpriteRenderer::YOffset>(builder, type, "YOffset");
    BindField<&SpriteRenderer::ZOffset>(builder, type, "ZOffset");
    BindMethod<&SpriteRenderer::HasState>(builder, type, "HasState");
}

void BindHeadController(LibraryBuilder& builder, BoundType* type) {
    BindGetterSetter<&HeadController::GetControllerNumber, &HeadController::SetControllerNumber>(builder, type, "ControllerNumber");
    BindGetterSetter<&HeadController::GetHeadBody, &HeadController::SetHeadBody>(builder, type, "HeadBody");
    BindGetterSetter<&HeadController::GetHeadSprite, &HeadController::SetHeadSprite>(builder, type, "HeadSprite");
    // Two rows give scripts two constructors, with and without the int32_t argument. The types
    // listed here must match a constructor of HeadController.
    BindScriptOwnedConstructor<HeadController, IEntity*, int32_t>(builder, type);
    BindScriptOwnedConstructor<HeadController, IEntity*>(builder, type);
    BindMethod<&HeadController::Initialize>(builder, type, "Initialize");
    // Goes with the constructors above: it releases a listed component, clears its live owner's
    // shortcuts to it and runs the destructor in place. An object whose construction failed is not
    // listed and is left alone.
    BindComponentDestructor(builder, type);
}

void BindCamera(LibraryBuilder& builder, BoundType* type) {
    using SetVector = void (Camera::*)(const Vec3&);
    using SetComponents = void (Camera::*)(float, float, float);
    // Two rows share one script name, so a script may pass either one Real3 or three floats. Each
    // cast picks the matching native overload.
    BindMethod<static_cast<SetVector>(&Camera::SetPosition)>(builder, type, "SetPosition");
    BindMethod<static_cast<SetComponents>(&Camera::SetPosition)>(builder, type, "SetPosition");
    BindMethod<static_cast<SetVector>(&Camera::SetRotation)>(builder, type, "SetRotation");
    BindMethod<static_cast<SetComponents>(&Camera::SetRotation)>(builder, type, "SetRotation");
    BindMethod<&Camera::SetZFar>(builder, type, "SetZFar");
    BindMethod<&Camera::SetZNear>(builder, type, "SetZNear");
    BindMethod<&Camera::GetPosition>(builder, type, "GetPosition");
    BindMethod<&Camera::AddPlayerPosition>(builder, type, "AddPlayerPosition");
    BindMethod<&Camera::SnapToNearestPixel>(builder, type, "SnapToNearestPixel");
    BindMethod<&Camera::SetDimensions>(builder, type, "SetDimensions");
    BindMethod<&Camera::SetZoom>(builder, type, "SetZoom");
    BindMethod<&Camera::GetZoom>(builder, type, "GetZoom");
    BindAdapterGetterSetter<GetCameraOwner, SetCameraOwner>(builder, type, "Owner");
}
