#pragma once

#include "engine/data/JSONWriter.hpp"
#include "platform/input/XInput.hpp"

#include <string>

// Records the pad states polled during a level into the level's recording file, while the
// setting "Record Input" is on.
class InputRecord {
public:
    InputRecord() = default;
    InputRecord(const InputRecord&) = delete;
    InputRecord& operator=(const InputRecord&) = delete;
    // Finishes a recording still open.
    ~InputRecord();

    // Takes the switch from the settings store; without a store the switch stays off.
    void Initialize();
    bool IsSwitchedOn() const { return recordSwitch != nullptr && *recordSwitch; }

    // While switched on and not recording, starts the level's file (the level name followed by
    // "Playback.json"), replacing an old one. A file that cannot be made, or a level name that
    // would reach outside the working directory, is reported and nothing is recorded.
    void Start(const std::string& levelName);
    // Appends one pad record while recording.
    void Write(const Platform::XINPUT_GAMEPAD& gamepad);
    // Finishes the file; later writes reach nothing.
    void Stop();

private:
    // The setting "Record Input" in the settings store; null until Initialize finds it.
    bool* recordSwitch = nullptr;
    JSONWriter writer;
    bool open = false;
};
