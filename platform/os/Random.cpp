/*
 * Draws pseudo-random numbers from one shared 32-bit state that wraps on overflow.
 */
#include "platform/os/Random.hpp"

#include <cstdint>

namespace Platform {
namespace {

constexpr uint32_t Multiplier = 214013;
constexpr uint32_t Increment = 2531011;

uint32_t state = 1;

}  // namespace

int rand() {
    state = state * Multiplier + Increment;
    // After seed 1 the state becomes 2745024, which gives 41.
    return static_cast<int>((state >> 16) & RandMax);
}

void srand(unsigned int seed) { state = seed; }

}  // namespace Platform
