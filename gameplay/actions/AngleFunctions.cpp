#include "gameplay/actions/AngleFunctions.hpp"

// The powers of x are single-precision products; the terms and their sum are double precision,
// rounded to single precision once at the end.

float TaylorCos(float x) {
    const float x2 = x * x;
    const float x4 = x2 * x * x;
    const float x6 = x4 * x * x;
    const float x8 = x6 * x * x;
    const double sum = 1.0 - x2 * static_cast<double>(0.5f) + x4 * (1.0 / 24.0) - x6 * (1.0 / 720.0) + x8 * (1.0 / 40320.0);
    return static_cast<float>(sum);
}

float TaylorSin(float x) {
    const float x3 = x * x * x;
    const float x5 = x3 * x * x;
    const float x7 = x5 * x * x;
    const double sum = x - x3 * (1.0 / 6.0) + x5 * (1.0 / 120.0) - x7 * (1.0 / 5040.0);
    return static_cast<float>(sum);
}

float RadiansToDegrees(float radians) {
    // 1/pi rounded to single precision; the product is formed in extended precision and
    // rounded once.
    constexpr float InversePi = 0.31830987f;
    return static_cast<float>(static_cast<long double>(radians) * 180.0L * static_cast<long double>(InversePi));
}
