/*
 * Loads a whole recording into memory and hands it out one record per call, with loaded guarding
 * each step: a second Load does nothing until Stop.
 */
#include "presentation/input/InputPlayback.hpp"

#include "engine/data/Settings.hpp"
#include "platform/os/MessageBox.hpp"
#include "presentation/input/InputSettingNames.hpp"

void InputPlayback::Initialize() {
    if (GlobalSettings == nullptr) {
        return;
    }
    float* caption = nullptr;
    GlobalSettings->GetFloat(InputSettingNames::Caption, caption);
    GlobalSettings->GetBool(InputSettingNames::PlaybackInput, playbackSwitch);
}

void InputPlayback::Load(const std::string& fileName) {
    if (!IsSwitchedOn() || loaded) {
        return;
    }
    readIndex = 0;
    if (!loader.Open(fileName.c_str(), JSONGrammar::Recording)) {
        const std::string text = "InputPlayback couldn't open " + fileName;
        Platform::MessageBox(nullptr, text.c_str(), nullptr, Platform::MB_OK);
        return;
    }
    // Set before reading, so a file without records still counts as loaded and plays as zeros.
    loaded = true;
    for (Platform::XINPUT_GAMEPAD gamepad{}; loader.ReadNextGamepad(gamepad);) {
        records.push_back(gamepad);
    }
    loader.Close();
}

void InputPlayback::NextRecord(Platform::XINPUT_GAMEPAD& gamepad) {
    if (!loaded) {
        return;
    }
    if (readIndex < records.size()) {
        gamepad = records[readIndex++];
    } else {
        // After the last record the pad goes neutral, which releases any button the recording
        // ended on.
        gamepad = {};
    }
}

void InputPlayback::Stop() {
    if (loaded) {
        // Load appends, so old records must go; it also resets readIndex.
        records.clear();
        loaded = false;
    }
}
