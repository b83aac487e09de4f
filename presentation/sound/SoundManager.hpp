#pragma once

#include "engine/app/ISystem.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {
class ChannelGroup;
class CoreSystem;
class StudioSystem;
enum class AudioResult : int32_t;
}  // namespace Platform

class SoundInstance;
struct SoundPlayState;

// The engine system "Sound": it starts the audio system, loads every bank and event that the
// GUID list beside the banks names, and plays events by key (the path without "event:/") into
// records that the callers own. A looping event that was the last thing played is not started
// again. It pauses, unpauses, mutes and unmutes all sound at once. It updates also while the
// game is paused.
class SoundManager : public ISystem {
public:
    SoundManager();
    ~SoundManager() override;

    // Starts the audio system and loads the banks and events of "GUIDs.txt"; false, with no bank
    // loaded, only when that list cannot be opened. Audio failures are reported and loading goes on.
    bool Initialize() override;
    void Update(float dt) override;
    // Stops every sound and unloads the banks; the events are forgotten.
    void Shutdown() override;

    // Nothing happens for the key of the looping event played last, nor for a key that names no
    // loaded event.
    void Play(const std::string& key, SoundPlayState* record);
    // Stops and releases the record's looping instance and clears the record and the looping key;
    // a record that played no looping event since it was last stopped is left alone.
    void Stop(SoundPlayState* record);
    void Resume(SoundPlayState* record);
    // Stores the value in the record, for its next play, and applies it to the record's
    // instance while that instance still exists.
    void SetVolume(float volume, SoundPlayState* record);
    void SetPitch(float pitch, SoundPlayState* record);
    // Applies the value while the record's instance exists; nothing otherwise.
    void SetParameter(SoundPlayState* record, const std::string& name, float value);

    void PauseAll();
    void UnpauseAll();
    // Mutes all sound, or, when muted, sets the master volume to UnmutedVolume.
    void ToggleMuteAll();

    // "Assets\\Sound Banks\\" followed by the file name.
    static std::string SoundBankPath(const std::string& fileName);
    // Reports a failed audio call in the sound system's error box.
    void CheckResult(Platform::AudioResult result);

    // The master volume that unmuting restores.
    static constexpr float UnmutedVolume = 0.7f;
    // Null before Initialize.
    Platform::StudioSystem* GetStudioSystem() const { return studio.get(); }
    float GetMasterVolume() const { return masterVolume; }

private:
    void StartAudio();
    void LoadBank(const std::string& file);
    // Reads the GUID list's lines; false when it cannot be opened.
    bool ReadGuidList(std::vector<std::string>& lines) const;

    // Makes a spectrum analyser on the master group and the groups "Music", "SFX" and
    // "MenuSFX"; the mixing does not use them.
    void MakeGroups();

    std::unique_ptr<Platform::StudioSystem> studio;  // it keeps the banks it loaded
    Platform::CoreSystem* core = nullptr;             // owned by the studio system
    std::string guidFileName = "GUIDs.txt";
    std::unordered_map<std::string, std::unique_ptr<SoundInstance>> events;  // by key
    Platform::ChannelGroup* masterGroup = nullptr;
    // The key of the last event played when it loops; empty otherwise.
    std::string currentLooping;
    float masterVolume = 1.0f;  // only the mute toggle uses it
};
