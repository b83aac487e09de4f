/*
 * Answers requests for tuning values from a fixed table of slots, filled on demand from the parsed
 * settings file. The typed getters all lead to Get, which searches the slots first and turns to
 * the tree only for a name it has not stored. SettingKind supplies what differs by type: how to
 * read an element, which union member to fill and which address to hand out. The constructor must
 * have set root before the first request, since Get dereferences it.
 */
#include "engine/data/Settings.hpp"

#include "platform/os/MessageBox.hpp"

Settings* GlobalSettings = nullptr;

namespace {

constexpr const char* MissingMessage = "FAILED TO GET SETTING: ";
constexpr const char* FullMessage = "TOO MANY SETTINGS IN SETTINGS.JSON, CURRENT MAX IS ";

// What each kind of request reads, records and reports.
template <class Value>
struct SettingKind;

template <>
struct SettingKind<float> {
    static constexpr SettingSlot::Kind Tag = SettingSlot::Kind::Float;
    static constexpr const char* MismatchMessage = "TRIED TO LOAD NON-FLOAT SETTING AS FLOAT: ";
    static bool Read(const DynamicElement& element, float& value) { return element.GetFloat(value); }
    static void Store(SettingSlot& slot, float value) { slot.value.real = value; }
    static float* Address(SettingSlot& slot) { return &slot.value.real; }
};

template <>
struct SettingKind<bool> {
    static constexpr SettingSlot::Kind Tag = SettingSlot::Kind::Bool;
    static constexpr const char* MismatchMessage = "TRIED TO LOAD NON-BOOL SETTING AS BOOL: ";
    static bool Read(const DynamicElement& element, bool& value) { return element.GetBool(value); }
    static void Store(SettingSlot& slot, bool value) { slot.value.boolean = value; }
    static bool* Address(SettingSlot& slot) { return &slot.value.boolean; }
};

template <>
struct SettingKind<int32_t> {
    static constexpr SettingSlot::Kind Tag = SettingSlot::Kind::Int;
    static constexpr const char* MismatchMessage = "TRIED TO LOAD NON-INT SETTING AS INT: ";
    static bool Read(const DynamicElement& element, int32_t& value) { return element.GetInt(value); }
    static void Store(SettingSlot& slot, int32_t value) { slot.value.integer = value; }
    static int32_t* Address(SettingSlot& slot) { return &slot.value.integer; }
};

void ShowMessage(const std::string& text) { Platform::MessageBox(nullptr, text.c_str(), nullptr, Platform::MB_OK); }

}  // namespace

Settings::Settings() {
    // A file that cannot be read leaves an empty tree: every request then reports its setting.
    loader.Open(FilePath);
    root = loader.GetRoot();
    float* caption = nullptr;
    GetFloat("___ TWEAK BAR SETTINGS ___", caption);
    // The request copies the file's value into a slot and the assignment then overwrites that
    // slot, so later requests for this name get true whatever the file says. The file itself is
    // not changed.
    if (GetBool("Tweak Bar Enabled", tweakBarEnabled)) {
        *tweakBarEnabled = true;
    }
    if (GetBool("Showing Tweak Bar", showingTweakBar)) {
        *showingTweakBar = false;
    }
}

Settings::~Settings() { loader.Close(); }

bool Settings::GetFloat(const std::string& name, float*& value) { return Get(name, value); }

bool Settings::GetBool(const std::string& name, bool*& value) { return Get(name, value); }

bool Settings::GetInt(const std::string& name, int32_t*& value) { return Get(name, value); }

template <class Value>
bool Settings::Get(const std::string& name, Value*& value) {
    using Kind = SettingKind<Value>;
    // A linear search is enough for at most 50 slots. A failed request stores nothing, so asking
    // again for a missing name reads the tree and shows the message again.
    for (int32_t i = 0; i < slotCount; ++i) {
        if (slots[i].name == name) {
            value = Kind::Address(slots[i]);
            return true;
        }
    }
    const Platform::MessageBoxFile file(FilePath);
    DynamicElement* member = nullptr;
    if (!root->GetChild(name.c_str(), member)) {
        ShowMessage(MissingMessage + name);
        return false;
    }
    Value read{};
    if (!Kind::Read(*member, read)) {
        ShowMessage(Kind::MismatchMessage + name + "." + ValueSentence(member));
        return false;
    }
    // Checked after the name and type, so this message concerns a setting that could otherwise be
    // stored. With slotCount at 50, names already held are still answered by the loop above, while
    // the 51st distinct name is refused.
    if (slotCount == SlotLimit) {
        ShowMessage(FullMessage + std::to_string(SlotLimit));
        return false;
    }
    SettingSlot& slot = slots[slotCount++];
    slot.name = name;
    slot.kind = Kind::Tag;
    Kind::Store(slot, read);
    value = Kind::Address(slot);
    return true;
}
