// The script view of the sound classes: SoundEmitter (Sound and SoundManager have no members).
// An emitter plays through the engine's sound system even before its first Initialize, and a
// name that no loaded event has plays nothing.

#include "presentation/sound/SoundEmitter.hpp"
#include "scripting/bindings/GameBinding.hpp"

using Mivra::BindField;
using Mivra::BindMethod;

Mivra::BoundType* SoundEmitter::GetDerivedType() const { return Mivra::TypeId<SoundEmitter>(); }

void BindSoundEmitter(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    BindMethod<&SoundEmitter::Play>(builder, type, "Play");
    BindMethod<&SoundEmitter::Stop>(builder, type, "Stop");
    BindMethod<&SoundEmitter::Resume>(builder, type, "Resume");
    BindMethod<&SoundEmitter::SetPitch>(builder, type, "SetPitch");
    BindMethod<&SoundEmitter::SetVolume>(builder, type, "SetVolume");
    BindField<&SoundEmitter::StartingSound>(builder, type, "StartingSound");
    BindField<&SoundEmitter::PlayOnStart>(builder, type, "PlayOnStart");
    BindField<&SoundEmitter::Volume>(builder, type, "Volume");
    BindMethod<&IComponent::Initialize>(builder, type, "Initialize");
}
