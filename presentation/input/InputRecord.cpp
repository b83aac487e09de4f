/*
 * Writes pad states into one JSON object per recording: Start opens it, Write adds to it and Stop
 * ends it, with open making calls outside that span do nothing.
 */
#include "presentation/input/InputRecord.hpp"

#include "engine/data/InputRecordFile.hpp"
#include "engine/data/Settings.hpp"
#include "platform/os/MessageBox.hpp"
#include "presentation/input/InputSettingNames.hpp"

#include <optional>

// Ends the object of a recording still running; after an explicit Stop this does nothing.
InputRecord::~InputRecord() { Stop(); }

void InputRecord::Initialize() {
    if (GlobalSettings == nullptr) {
        return;
    }
    float* caption = nullptr;
    GlobalSettings->GetFloat(InputSettingNames::Caption, caption);
    GlobalSettings->GetBool(InputSettingNames::RecordInput, recordSwitch);
}

void InputRecord::Start(const std::string& levelName) {
    if (!IsSwitchedOn() || open) {
        return;
    }
    std::string fileName;
    // The writer is tried only if a file name could be made.
    open = InputRecordFile::MakeFileName(levelName, fileName) && writer.Open(fileName.c_str());
    if (!open) {
        // A level name that is no plain file name gives no file to name.
        std::optional<Platform::MessageBoxFile> file;
        if (!fileName.empty()) {
            file.emplace(fileName);
        }
        Platform::MessageBox(nullptr, "InputRecord couldn't open a file to save to.", nullptr, Platform::MB_OK);
        return;
    }
    // Unnamed outermost object, matched by EndObject in Stop.
    writer.BeginObject(nullptr);
}

void InputRecord::Write(const Platform::XINPUT_GAMEPAD& gamepad) {
    if (open) {
        writer.WriteGamepad(gamepad);
    }
}

void InputRecord::Stop() {
    if (open) {
        writer.EndObject();
        open = false;
    }
}
