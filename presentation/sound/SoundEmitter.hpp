#pragma once

#include "engine/objects/IComponent.hpp"
#include "presentation/sound/SoundPlayState.hpp"

#include <string>

class SoundManager;

// Component type 8: the sound of a game object. It plays events by key into its one record
// through the sound system, and can start a sound of its own when it is initialised. The
// factory keeps one emitter without an owner for the level music.
class SoundEmitter : public IComponent {
public:
    // The class's script type, defined with its binding.
    Mivra::BoundType* GetDerivedType() const override;

    // Becomes the owner's sound emitter.
    explicit SoundEmitter(IEntity* owner);
    // An emitter of no object.
    SoundEmitter();
    // Stops its looping sound only when it plays on start.
    ~SoundEmitter() override;

    // Plays the starting sound when PlayOnStart is set and it is not the sound this emitter
    // started last, at volume 0 when muted and Volume otherwise, after stopping its previous
    // looping sound. Always true.
    bool Initialize() override;
    // Reads "StartingSound" and "PlayOnStart" when present; a '/' at the start of the starting
    // sound is dropped, once. A null node changes nothing.
    void Serialize(DynamicElement* element, DataNode* node) override;

    void Play(const std::string& key);
    void Stop();
    void Resume();
    void SetPitch(float pitch);
    void SetVolume(float volume);
    void SetParameter(const std::string& name, float value);
    // Mutes the emitter's sound, or sets it back to Volume.
    void ToggleMute();

    bool PlayOnStart = false;
    std::string StartingSound;  // the key of the event to play on start
    float Volume = 0.65f;       // the volume of the starting sound and of an unmuted emitter

private:
    // The engine's sound system, or null when there is none.
    SoundManager* Sound();

    bool muted = false;
    std::string currentSound;  // the starting sound that Initialize started last
    SoundManager* sound = nullptr;
    SoundPlayState record;
};
