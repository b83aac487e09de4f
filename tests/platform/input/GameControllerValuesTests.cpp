/*
 * Checks the conversion of signed 16-bit controller axes into stick and trigger values at the ends
 * of their ranges.
 */
#include "platform/input/GameControllerValues.hpp"

#include <gtest/gtest.h>

namespace {

using namespace Platform;

struct Conversion {
    int16_t controller;
    int32_t expected;
};

TEST(GameControllerValues, StickYIsNegatedAndTheLowestValueSaturates) {
    // Negating -32768 gives 32768, which does not fit 16 bits, so it becomes 32767.
    constexpr Conversion Cases[] = {{0, 0}, {100, -100}, {-100, 100}, {32767, -32767}, {-32767, 32767}, {-32768, 32767}};
    for (const Conversion& c : Cases) {
        EXPECT_EQ(ThumbYFromController(c.controller), c.expected) << "controller y " << c.controller;
    }
}

TEST(GameControllerValues, TriggersScaleTo0Through255) {
    // The scale is value * 255 / 32767, rounded down: 128 gives 0.996, so 0, and 16384 gives
    // 127.5, so 127. Negative values become 0.
    constexpr Conversion Cases[] = {{0, 0}, {128, 0}, {129, 1}, {16384, 127}, {32767, 255}, {-1, 0}, {-32768, 0}};
    for (const Conversion& c : Cases) {
        EXPECT_EQ(TriggerFromController(c.controller), c.expected) << "controller trigger " << c.controller;
    }
}

}  // namespace
