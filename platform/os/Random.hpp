#pragma once

namespace Platform {

// The largest value rand() returns.
constexpr int RandMax = 32767;

// The classic linear congruential generator of the original platform's C runtime. Its state
// is process-wide and unguarded (only the main thread draws), and starts as if seeded with 1.
int rand();
void srand(unsigned int seed);

}  // namespace Platform
