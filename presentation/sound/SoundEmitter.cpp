/*
 * Forwards an object's sound requests to the sound system, passing its own play record each time,
 * so one emitter controls only the sound last played into that record. Requests made while there
 * is no sound system reach nothing. Initialize may start a sound by itself from the values that
 * Serialize read, so reading comes first.
 */
#include "presentation/sound/SoundEmitter.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/data/DataNode.hpp"
#include "engine/app/Engine.hpp"
#include "engine/objects/IEntity.hpp"
#include "presentation/sound/SoundManager.hpp"

SoundEmitter::SoundEmitter(IEntity* owner) : IComponent(ComponentType::SoundEmitter, owner, "component", true) {
    if (owner != nullptr) {
        owner->soundEmitter = this;
    }
}

SoundEmitter::SoundEmitter() : SoundEmitter(nullptr) {}

SoundEmitter::~SoundEmitter() {
    if (PlayOnStart) {
        Stop();
    }
}

// The sound system is taken when it is first needed rather than in Initialize only: the level
// music's emitter and script-made emitters are used before any Initialize.
SoundManager* SoundEmitter::Sound() {
    // A null result is not final: the engine is asked again on the next call.
    if (sound == nullptr && Engine::Instance != nullptr) {
        sound = Engine::Instance->sound;
    }
    return sound;
}

bool SoundEmitter::Initialize() {
    SoundManager* manager = Sound();
    // Without a sound system currentSound stays as it was, so a later Initialize can still start
    // the sound.
    if (!PlayOnStart || StartingSound == currentSound || manager == nullptr) {
        return true;
    }
    currentSound = StartingSound;
    // Stopping comes first because Play overwrites the record's instance, after which the old loop
    // could no longer be stopped through it.
    manager->Stop(&record);
    manager->Play(StartingSound, &record);
    manager->SetVolume(muted ? 0.0f : Volume, &record);
    return true;
}

void SoundEmitter::Serialize(DynamicElement*, DataNode* node) {
    if (node == nullptr) {
        return;
    }
    if (const DataNode* value = DataNode::FindChild(node, "StartingSound")) {
        value->GetString(StartingSound);
    }
    if (const DataNode* value = DataNode::FindChild(node, "PlayOnStart")) {
        value->GetBool(PlayOnStart);
    }
    // Event keys have no leading slash: "/Music/Theme" becomes "Music/Theme".
    if (StartingSound.starts_with('/')) {
        StartingSound.erase(0, 1);
    }
}

void SoundEmitter::Play(const std::string& key) {
    if (SoundManager* manager = Sound()) {
        manager->Play(key, &record);
    }
}

void SoundEmitter::Stop() {
    if (SoundManager* manager = Sound()) {
        manager->Stop(&record);
    }
}

void SoundEmitter::Resume() {
    if (SoundManager* manager = Sound()) {
        manager->Resume(&record);
    }
}

void SoundEmitter::SetPitch(float pitch) {
    if (SoundManager* manager = Sound()) {
        manager->SetPitch(pitch, &record);
    }
}

void SoundEmitter::SetVolume(float volume) {
    if (SoundManager* manager = Sound()) {
        manager->SetVolume(volume, &record);
    }
}

void SoundEmitter::SetParameter(const std::string& name, float value) {
    if (SoundManager* manager = Sound()) {
        manager->SetParameter(&record, name, value);
    }
}

void SoundEmitter::ToggleMute() {
    muted = !muted;
    SetVolume(muted ? 0.0f : Volume);
}
