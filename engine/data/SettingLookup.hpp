#pragma once

#include <cstdint>

// The settings store's value of the setting, held by pointer so that a changed value acts at
// once; a value of 0 (false) of the caller's own when there is no store or it lacks the
// setting, after the store's message.
const float* FloatSetting(const char* name);
const bool* BoolSetting(const char* name);
const int32_t* IntSetting(const char* name);
