#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/input/XInput.hpp"

// The file of an input recording: the level name followed by "Playback.json", in the working
// directory, holding one outer object with one unnamed object per pad record. A record has one
// int member per field of the pad state, named after the field, in the order of
// GamepadMembers.
namespace InputRecordFile {

inline constexpr const char* FileNameSuffix = "Playback.json";

// The recording file of the level; false, with fileName untouched, when the level name holds a
// folder ('/', '\\' or "..") and so would reach outside the working directory.
bool MakeFileName(const std::string& levelName, std::string& fileName);

// One field of a pad record: its member name, and how its value is read from a record and
// stored into one, keeping the field's own low bits.
struct GamepadMember {
    const char* name;
    int32_t (*read)(const Platform::XINPUT_GAMEPAD& pad);
    void (*store)(Platform::XINPUT_GAMEPAD& pad, int32_t value);
};

template <auto Field>
constexpr GamepadMember MakeGamepadMember(const char* name) {
    using FieldType = std::remove_cvref_t<decltype(std::declval<Platform::XINPUT_GAMEPAD&>().*Field)>;
    return {name, [](const Platform::XINPUT_GAMEPAD& pad) { return static_cast<int32_t>(pad.*Field); },
            [](Platform::XINPUT_GAMEPAD& pad, int32_t value) { pad.*Field = static_cast<FieldType>(value); }};
}

inline constexpr std::array<GamepadMember, 7> GamepadMembers{
    MakeGamepadMember<&Platform::XINPUT_GAMEPAD::wButtons>("wButtons"),
    MakeGamepadMember<&Platform::XINPUT_GAMEPAD::bLeftTrigger>("bLeftTrigger"),
    MakeGamepadMember<&Platform::XINPUT_GAMEPAD::bRightTrigger>("bRightTrigger"),
    MakeGamepadMember<&Platform::XINPUT_GAMEPAD::sThumbLX>("sThumbLX"),
    MakeGamepadMember<&Platform::XINPUT_GAMEPAD::sThumbLY>("sThumbLY"),
    MakeGamepadMember<&Platform::XINPUT_GAMEPAD::sThumbRX>("sThumbRX"),
    MakeGamepadMember<&Platform::XINPUT_GAMEPAD::sThumbRY>("sThumbRY"),
};

}  // namespace InputRecordFile
