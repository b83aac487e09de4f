// The script view of the graphics classes: SpriteText (DX9_Font), FlashAnimator,
// GraphicsManager, ParticleEmitter and Sprite.

#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "presentation/graphics/DX9_Font.hpp"
#include "presentation/graphics/FlashAnimator.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"
#include "presentation/graphics/Sprite.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "scripting/bindings/GameBinding.hpp"
#include "scripting/bindings/ScriptOwnedComponent.hpp"

using Mivra::BindAdapter;
using Mivra::BindAdapterGetterSetter;
using Mivra::BindField;
using Mivra::BindMethod;
using Mivra::BoundType;
using Mivra::LibraryBuilder;

// Fills the script tables of five graphics classes and tells the script type of three of them: the
// text, the Flash animator and the emitter. Rows lead straight to a native member or field, or to
// an adapter that guards against null, splits a vector into floats or converts a number. The
// FlashAnimator table alone has a constructor, and with it the component destructor; the other
// four only give access to objects that scripts receive from elsewhere.
Mivra::BoundType* DX9_Font::GetDerivedType() const { return Mivra::TypeId<DX9_Font>(); }
Mivra::BoundType* FlashAnimator::GetDerivedType() const { return Mivra::TypeId<FlashAnimator>(); }
Mivra::BoundType* ParticleEmitter::GetDerivedType() const { return Mivra::TypeId<ParticleEmitter>(); }

namespace {

// Scripts give colours as red, green and blue on 0-255 and alpha on 0-1, in one Real4.
void SetTextColor(DX9_Font* text, Vec4 colour) { text->SetColor(colour.x, colour.y, colour.z, colour.w); }

// The debug shapes and the culling test of a missing object do nothing, and a missing renderer
// is out of bounds.
void DebugDrawWireframe(GraphicsManager* graphics, Transform* transform) {
    // The native takes a reference, and binding one to a null pointer is undefined behaviour, so
    // the test must come before the dereference.
    if (transform != nullptr) graphics->DebugDrawWireframe(*transform);
}
void DebugDrawBox(GraphicsManager* graphics, Transform* transform, Vec2 size) {
    // The script passes the size as one Real2, which is split here: (32, 16) is drawn with 32 and
    // 16.
    if (transform != nullptr) graphics->DebugDrawBox(*transform, size.x, size.y);
}
void DebugDrawCircle(GraphicsManager* graphics, Transform* transform, float radius) {
    if (transform != nullptr) graphics->DebugDrawCircle(*transform, radius);
}
// The null test stands first, so && skips the native call for a missing renderer and the script
// reads false.
bool IsInBounds(GraphicsManager* graphics, SpriteRenderer* renderer) { return renderer != nullptr && graphics->IsInBounds(renderer); }
bool IsInBoundsVec(GraphicsManager* graphics, Vec3 point) { return graphics->IsInBoundsVec(point.x, point.y, point.z); }

// The count sits inside the emitter's settings, and a pointer to member cannot name a member of a
// member, so a getter and a setter stand in for a field row.
int32_t GetParticleCount(ParticleEmitter* emitter) { return emitter->settings.particleCount; }
// The count is stored as given, zero and negative values included; no range is checked on this
// path.
void SetParticleCount(ParticleEmitter* emitter, int32_t count) { emitter->settings.particleCount = count; }

// Frames are unsigned: a negative frame is a very large one.
void PauseAt(Sprite* sprite, int32_t frame) { sprite->PauseAt(static_cast<unsigned>(frame)); }
// The same conversion as in PauseAt: with a 32-bit unsigned, -1 becomes 4294967295. The adapter
// checks no upper limit either, so the frame reaches the sprite as it is.
void SetFrame(Sprite* sprite, int32_t frame) { sprite->SetFrame(static_cast<unsigned>(frame)); }
// The text up to its first NUL byte.
void SetStateName(Sprite* sprite, const std::string& name) { sprite->SetStateName(Vorn::String(name.c_str())); }

}  // namespace

void BindSpriteText(LibraryBuilder& builder, BoundType* type) {
    // The size and style rows are plain fields with no setter named beside them. Recreate_Font has
    // a row of its own further down, which a script calls itself.
    BindField<&DX9_Font::FontHeight>(builder, type, "FontHeight");
    BindField<&DX9_Font::FontWidth>(builder, type, "FontWidth");
    BindField<&DX9_Font::Italic>(builder, type, "Italic");
    // The four alignment flags are separate fields. Setting one through its row does not clear the
    // others, so a script that changes the alignment has to reset the old flag itself.
    BindField<&DX9_Font::AlignCenter>(builder, type, "AlignCenter");
    BindField<&DX9_Font::AlignCenterVertical>(builder, type, "AlignCenterVertical");
    BindField<&DX9_Font::AlignRight>(builder, type, "AlignRight");
    BindField<&DX9_Font::AlignLeft>(builder, type, "AlignLeft");
    BindField<&DX9_Font::Text>(builder, type, "Text");
    BindAdapter<SetTextColor>(builder, type, "SetColor");
    BindMethod<&DX9_Font::GetColor>(builder, type, "GetColor");
    BindMethod<&DX9_Font::Recreate_Font>(builder, type, "Recreate_Font");
    BindField<&DX9_Font::Translation>(builder, type, "Translation");
}

void BindFlashAnimator(LibraryBuilder& builder, BoundType* type) {
    // Scripts pass the owner and a text, which reaches the constructor cut at its first NUL byte.
    BindScriptOwnedConstructor<FlashAnimator, IEntity*, std::string>(builder, type);
    BindMethod<&FlashAnimator::Initialize>(builder, type, "Initialize");
    BindMethod<&FlashAnimator::SetAsIndependentHead>(builder, type, "SetAsIndependentHead");
    BindField<&FlashAnimator::PositionOffset>(builder, type, "PositionOffset");
    BindField<&FlashAnimator::ScaleOffset>(builder, type, "ScaleOffset");
    BindField<&FlashAnimator::RotationOffset>(builder, type, "RotationOffset");
    BindMethod<&FlashAnimator::Construct>(builder, type, "Construct");
    // Needed because scripts construct this class: the script heap frees only the memory, while
    // this row's function releases the component and runs its destructor first.
    BindComponentDestructor(builder, type);
}

void BindGraphicsManager(LibraryBuilder& builder, BoundType* type) {
    BindMethod<&GraphicsManager::GetMainCamera>(builder, type, "GetMainCamera");
    BindAdapter<DebugDrawWireframe>(builder, type, "DebugDrawWireframe");
    BindAdapter<DebugDrawBox>(builder, type, "DebugDrawBox");
    BindAdapter<DebugDrawCircle>(builder, type, "DebugDrawCircle");
    BindAdapter<IsInBounds>(builder, type, "IsInBounds");
    // The test of a point has its own script name beside IsInBounds, which takes a renderer; its
    // adapter hands the Real3 on as three floats.
    BindAdapter<IsInBoundsVec>(builder, type, "IsInBoundsVec");
    BindMethod<&GraphicsManager::IsPaused>(builder, type, "IsPaused");
    BindMethod<&GraphicsManager::GetScreenResolution>(builder, type, "GetScreenResolution");
}

void BindParticleEmitter(LibraryBuilder& builder, BoundType* type) {
    BindAdapterGetterSetter<GetParticleCount, SetParticleCount>(builder, type, "ParticleCount");
    BindField<&ParticleEmitter::Active>(builder, type, "Active");
}

void BindSprite(LibraryBuilder& builder, BoundType* type) {
    BindMethod<&Sprite::GetName>(builder, type, "GetName");
    // PauseAt and SetFrame go through adapters because scripts pass a signed int32_t while the
    // casts hand the sprite an unsigned frame.
    BindAdapter<PauseAt>(builder, type, "PauseAt");
    BindAdapter<SetFrame>(builder, type, "SetFrame");
    BindField<&Sprite::TimePerFrame>(builder, type, "TimePerFrame");
    BindField<&Sprite::Paused>(builder, type, "AnimationActive");
    BindAdapter<SetStateName>(builder, type, "SetStateName");
}
