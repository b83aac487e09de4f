#pragma once

#include "gameplay/actions/Eases.hpp"

// The ease of one tween, chosen by an integer kind when the tween starts:
//   0 linear; 1, 2, 3 quadratic in, in-out, out; 4, 5, 6 cubic; 7, 8, 9 quartic;
//   10, 11, 12 quintic (each in, in-out, out).
class SampleCurve {
public:
    static constexpr int KindCount = 13;

    // Linear, as kind 0.
    SampleCurve() = default;
    // A kind outside 0-12 writes one line to standard output and eases linearly.
    explicit SampleCurve(int kind);

    float Sample(float t, float start, float end, float duration) const { return ease(t, start, end, duration); }

private:
    EaseFunction ease = EaseLinear;
};
