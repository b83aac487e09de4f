#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/data/JSONLoader.hpp"

// One tuning value of the settings store, filled the first time it is asked for.
struct SettingSlot {
    enum class Kind : int32_t { Float = 0, Bool = 1, Int = 3 };

    std::string name;
    Kind kind = Kind::Float;
    // Holders keep a pointer to the member of the kind they asked for; all share one address.
    union {
        float real;
        bool boolean;
        int32_t integer;
    } value{};
};

// The game's tuning values from the settings file. A getter hands out a pointer to the store's
// copy of a value, which stays valid for the life of the store, so every holder sees the same
// value. A failed request shows a message box and leaves the caller's pointer as it was.
class Settings {
public:
    static constexpr const char* FilePath = "Assets\\settings.json";
    static constexpr int32_t SlotLimit = 50;

    // Reads the settings file, keeping its tree for later requests, and forces the tweak bar
    // enabled and hidden.
    Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;
    ~Settings();

    // A name already asked for is found by name alone, whatever kind it was asked for as.
    bool GetFloat(const std::string& name, float*& value);
    bool GetBool(const std::string& name, bool*& value);
    bool GetInt(const std::string& name, int32_t*& value);

    // The two tweak-bar flags; false when the file lacks them.
    bool IsTweakBarEnabled() const { return tweakBarEnabled != nullptr && *tweakBarEnabled; }
    bool IsShowingTweakBar() const { return showingTweakBar != nullptr && *showingTweakBar; }

private:
    template <class Value>
    bool Get(const std::string& name, Value*& value);

    bool* showingTweakBar = nullptr;
    bool* tweakBarEnabled = nullptr;
    // Kept open so that a setting first asked for late in the run is still found.
    JSONLoader loader;
    DynamicElement* root = nullptr;
    int32_t slotCount = 0;
    // Never grows or moves, so the pointers handed out stay valid.
    std::array<SettingSlot, SlotLimit> slots;
};

// The one settings store of the game, set by the engine while the store exists.
extern Settings* GlobalSettings;
