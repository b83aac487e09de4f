#pragma once

#include <algorithm>

// value limited to [low, high]; unlike std::clamp it stays defined when a negative size makes
// low greater than high (the result is then high).
inline float Clamp(float value, float low, float high) { return std::min(std::max(value, low), high); }
