#pragma once

// The ease functions of the tweens: each gives the value at time t of a curve that starts at
// start and reaches end after duration. Everything is single precision; t is not clamped, so
// a t beyond the duration extrapolates, and a duration of 0 yields an infinite or NaN value.
using EaseFunction = float (*)(float t, float start, float end, float duration);

float EaseLinear(float t, float start, float end, float duration);
float EaseQuadIn(float t, float start, float end, float duration);
float EaseQuadInOut(float t, float start, float end, float duration);
float EaseQuadOut(float t, float start, float end, float duration);
float EaseCubicIn(float t, float start, float end, float duration);
float EaseCubicInOut(float t, float start, float end, float duration);
float EaseCubicOut(float t, float start, float end, float duration);
float EaseQuartIn(float t, float start, float end, float duration);
float EaseQuartInOut(float t, float start, float end, float duration);
float EaseQuartOut(float t, float start, float end, float duration);
float EaseQuintIn(float t, float start, float end, float duration);
float EaseQuintInOut(float t, float start, float end, float duration);
float EaseQuintOut(float t, float start, float end, float duration);
