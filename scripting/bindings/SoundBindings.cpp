// The script view of the sound classes: SoundEmitter (Sound and SoundManager have no members).

#include "presentation/sound/SoundEmitter.hpp"
#include "scripting/bindings/GameBinding.hpp"

using Mivra::BindField;

Mivra::BoundType* SoundEmitter::GetDerivedType() const { return Mivra::TypeId<SoundEmitter>(); }

void BindSoundEmitter(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    BindField<&SoundEmitter::StartingSound>(builder, type, "StartingSound");
    BindField<&SoundEmitter::PlayOnStart>(builder, type, "PlayOnStart");
    BindField<&SoundEmitter::Volume>(builder, type, "Volume");
}
