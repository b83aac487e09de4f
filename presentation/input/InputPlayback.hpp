#pragma once

#include "engine/data/JSONLoader.hpp"
#include "platform/input/XInput.hpp"

#include <cstdint>
#include <string>
#include <vector>

// Plays a level's recording back as pad 0, one record per frame, while the setting
// "Playback Input" is on.
class InputPlayback {
public:
    // Takes the switch from the settings store; without a store the switch stays off.
    void Initialize();
    bool IsSwitchedOn() const { return playbackSwitch != nullptr && *playbackSwitch; }

    // While switched on and nothing is loaded, reads every record of the file. A file that
    // cannot be opened is reported and leaves nothing loaded.
    void Load(const std::string& fileName);
    // While loaded, the next record into gamepad, all zero once the records are used up; while
    // nothing is loaded gamepad is left as it is.
    void NextRecord(Platform::XINPUT_GAMEPAD& gamepad);
    // Forgets the records.
    void Stop();

private:
    // The setting "Playback Input" in the settings store; null until Initialize finds it.
    bool* playbackSwitch = nullptr;
    JSONLoader loader;
    std::vector<Platform::XINPUT_GAMEPAD> records;
    uint32_t readIndex = 0;
    bool loaded = false;
};
