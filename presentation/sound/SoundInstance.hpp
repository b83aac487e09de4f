#pragma once

#include <string>

namespace Platform {
class EventDescription;
class StudioSystem;
}  // namespace Platform

struct SoundPlayState;

// One event of the sound banks, as the sound system keeps it.
class SoundInstance {
public:
    // Looks the event up by its full path, beginning with "event:/"; an event the banks do not
    // have leaves the description null.
    SoundInstance(Platform::StudioSystem& studio, const std::string& path);

    // Plays a new instance of the event into the record, at the record's pitch and volume, and
    // sets the record's looping flag when the event loops. A one-shot instance is released at
    // once and frees itself when its sound ends. Each failed step shows the instance error box.
    // An event the banks do not have plays nothing and leaves the record empty: the sound system
    // named it when it started.
    void Play(SoundPlayState* record);
    // Whether the banks have the event.
    bool IsLoaded() const { return description != nullptr; }
    // False also for an event the banks do not have, which is treated as one-shot.
    bool IsOneShot() const;

private:
    Platform::EventDescription* description = nullptr;
};
