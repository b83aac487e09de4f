#include "platform/os/Random.hpp"

#include <gtest/gtest.h>

namespace {

// The sequence the original platform's C runtime gives for seed 1; from the third draw on the
// state has wrapped around 32 bits.
constexpr int SeedOneSequence[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};

TEST(Random, SeedOneGivesTheOriginalSequence) {
    Platform::srand(1);
    for (const int expected : SeedOneSequence) {
        EXPECT_EQ(Platform::rand(), expected);
    }
}

TEST(Random, SeedingAgainRestartsTheSequence) {
    Platform::srand(12345);
    const int first = Platform::rand();
    Platform::rand();
    Platform::srand(1);
    EXPECT_EQ(Platform::rand(), SeedOneSequence[0]);
    Platform::srand(12345);
    EXPECT_EQ(Platform::rand(), first);
}

}  // namespace
