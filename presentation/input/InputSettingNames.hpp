#pragma once

// The settings that switch input recording and playback, and the caption of their group.
namespace InputSettingNames {

inline constexpr const char* Caption = "___ INPUT RECORD/PLAYBACK SETTINGS ___";
inline constexpr const char* PlaybackInput = "Playback Input";
inline constexpr const char* RecordInput = "Record Input";

}  // namespace InputSettingNames
