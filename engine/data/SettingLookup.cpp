/*
 * Resolves a setting name to a pointer that is not null, so callers may dereference it unchecked.
 */
#include "engine/data/SettingLookup.hpp"

#include "engine/data/Settings.hpp"

#include <string>

namespace {

template <class T>
const T* LookUp(bool (Settings::*get)(const std::string&, T*&), const char* name) {
    // One zero value per type, shared by all names that fail, and const because of that sharing.
    static const T missing{};
    T* value = nullptr;
    return GlobalSettings != nullptr && (GlobalSettings->*get)(name, value) ? value : &missing;
}

}  // namespace

const float* FloatSetting(const char* name) { return LookUp(&Settings::GetFloat, name); }
const bool* BoolSetting(const char* name) { return LookUp(&Settings::GetBool, name); }
const int32_t* IntSetting(const char* name) { return LookUp(&Settings::GetInt, name); }
