#pragma once

#include <cstdint>

namespace Platform {

// SDL's stick y grows downwards, the pad record's upwards; -32768 becomes 32767.
int16_t ThumbYFromController(int16_t y);

// SDL's triggers run from 0 to 32767, the pad record's from 0 to 255; negative values read 0.
uint8_t TriggerFromController(int16_t value);

}  // namespace Platform
