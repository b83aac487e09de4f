// The script view of the graphics classes: SpriteRenderer, SpriteText (DX9_Font), FlashAnimator,
// GraphicsManager, ParticleEmitter and Sprite.

#include "presentation/graphics/DX9_Font.hpp"
#include "presentation/graphics/FlashAnimator.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "scripting/bindings/GameBinding.hpp"

using Mivra::BindField;

Mivra::BoundType* SpriteRenderer::GetDerivedType() const { return Mivra::TypeId<SpriteRenderer>(); }
Mivra::BoundType* DX9_Font::GetDerivedType() const { return Mivra::TypeId<DX9_Font>(); }
Mivra::BoundType* FlashAnimator::GetDerivedType() const { return Mivra::TypeId<FlashAnimator>(); }
Mivra::BoundType* ParticleEmitter::GetDerivedType() const { return Mivra::TypeId<ParticleEmitter>(); }

void BindSpriteRenderer(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    BindField<&SpriteRenderer::XOffset>(builder, type, "XOffset");
    BindField<&SpriteRenderer::YOffset>(builder, type, "YOffset");
    BindField<&SpriteRenderer::ZOffset>(builder, type, "ZOffset");
}

void BindParticleEmitter(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    BindField<&ParticleEmitter::Active>(builder, type, "Active");
}
