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

// The first half of every in-out shape: the in-shape over half the duration and half the change.
bool InFirstHalf(float t, float duration, float& x) {
    x = t / (duration * 0.5f);
    return x < 1.0f;
}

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

float EaseQuadInOut(float t, float start, float end, float duration) {
    const float half = (end - start) * 0.5f;
    float x;
    if (InFirstHalf(t, duration, x)) {
        return TimesPower(half, x, 2) + start;
    }
    const float y = x - 1.0f;
    return start - half * (y * (y - 2.0f) - 1.0f);
}

float EaseCubicInOut(float t, float start, float end, float duration) {
    const float half = (end - start) * 0.5f;
    float x;
    if (InFirstHalf(t, duration, x)) {
        return TimesPower(half, x, 3) + start;
    }
    const float y = x - 2.0f;
    return half * (Power(y, 3) + 2.0f) + start;
}

float EaseQuartInOut(float t, float start, float end, float duration) {
    const float half = (end - start) * 0.5f;
    float x;
    if (InFirstHalf(t, duration, x)) {
        return TimesPower(half, x, 4) + start;
    }
    const float y = x - 2.0f;
    return start - half * (Power(y, 4) - 2.0f);
}

float EaseQuintInOut(float t, float start, float end, float duration) {
    const float half = (end - start) * 0.5f;
    float x;
    if (InFirstHalf(t, duration, x)) {
        return TimesPower(half, x, 5) + start;
    }
    const float y = x - 2.0f;
    return half * (Power(y, 5) + 2.0f) + start;
}
