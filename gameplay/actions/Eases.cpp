#include "gameplay/actions/Eases.hpp"

// The classic power eases, written with the end value rather than the change as third
// argument. Powers are repeated multiplications, left to right, so that every result is the
// same single-precision value on every machine.

namespace {

// value multiplied by x, n times.
float TimesPower(float value, float x, int n) {
    for (int i = 0; i < n; ++i) {
        value *= x;
    }
    return value;
}

float Power(float x, int n) { return TimesPower(x, x, n - 1); }

float EaseIn(float t, float start, float end, float duration, int n) {
    const float x = t / duration;
    return TimesPower(end - start, x, n) + start;
}

// The in-out shapes: the in-shape of power n over the first half of the duration and half the
// change, then the family's own second half, given x = t / (duration / 2) and the half change.
template <int n, float (*secondHalf)(float x, float half, float start)>
float EaseInOut(float t, float start, float end, float duration) {
    const float half = (end - start) * 0.5f;
    const float x = t / (duration * 0.5f);
    return x < 1.0f ? TimesPower(half, x, n) + start : secondHalf(x, half, start);
}

float QuadSecondHalf(float x, float half, float start) {
    const float y = x - 1.0f;
    return start - half * (y * (y - 2.0f) - 1.0f);
}

float CubicSecondHalf(float x, float half, float start) { return half * (Power(x - 2.0f, 3) + 2.0f) + start; }
float QuartSecondHalf(float x, float half, float start) { return start - half * (Power(x - 2.0f, 4) - 2.0f); }
float QuintSecondHalf(float x, float half, float start) { return half * (Power(x - 2.0f, 5) + 2.0f) + start; }

}  // namespace

float EaseLinear(float t, float start, float end, float duration) { return ((end - start) * t) / duration + start; }

float EaseQuadIn(float t, float start, float end, float duration) { return EaseIn(t, start, end, duration, 2); }
float EaseCubicIn(float t, float start, float end, float duration) { return EaseIn(t, start, end, duration, 3); }
float EaseQuartIn(float t, float start, float end, float duration) { return EaseIn(t, start, end, duration, 4); }
float EaseQuintIn(float t, float start, float end, float duration) { return EaseIn(t, start, end, duration, 5); }

float EaseQuadOut(float t, float start, float end, float duration) {
    const float x = t / duration;
    return start - (end - start) * x * (x - 2.0f);
}

float EaseCubicOut(float t, float start, float end, float duration) {
    const float x = t / duration - 1.0f;
    return (Power(x, 3) + 1.0f) * (end - start) + start;
}

float EaseQuartOut(float t, float start, float end, float duration) {
    const float x = t / duration - 1.0f;
    return start - (Power(x, 4) - 1.0f) * (end - start);
}

float EaseQuintOut(float t, float start, float end, float duration) {
    const float x = t / duration - 1.0f;
    return (Power(x, 5) + 1.0f) * (end - start) + start;
}

float EaseQuadInOut(float t, float start, float end, float duration) { return EaseInOut<2, QuadSecondHalf>(t, start, end, duration); }
float EaseCubicInOut(float t, float start, float end, float duration) { return EaseInOut<3, CubicSecondHalf>(t, start, end, duration); }
float EaseQuartInOut(float t, float start, float end, float duration) { return EaseInOut<4, QuartSecondHalf>(t, start, end, duration); }
float EaseQuintInOut(float t, float start, float end, float duration) { return EaseInOut<5, QuintSecondHalf>(t, start, end, duration); }
