/*
 * Converts SDL's stick and trigger values to the pad record's ranges.
 */
#include "platform/input/GameControllerValues.hpp"

#include <algorithm>

namespace Platform {
namespace {

constexpr int32_t ControllerAxisMax = 32767;
constexpr int32_t TriggerMax = 255;

}  // namespace

// Negating in 32 bits lets -32768 become 32768, which is then capped to fit.
int16_t ThumbYFromController(int16_t y) { return static_cast<int16_t>(std::min(-static_cast<int32_t>(y), ControllerAxisMax)); }

// Multiplying before dividing keeps the precision; 16384 gives 127, rounded down.
uint8_t TriggerFromController(int16_t value) {
    return static_cast<uint8_t>(std::max<int32_t>(value, 0) * TriggerMax / ControllerAxisMax);
}

}  // namespace Platform
