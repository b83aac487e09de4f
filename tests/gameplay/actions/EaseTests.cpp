/*
 * Checks the ease functions, the SampleCurve that selects one by an integer kind, and the angle
 * helpers. An ease takes the elapsed time, the start value, the end value and the duration, and
 * returns the value at that time. Most expected values are worked out by hand from the powers
 * involved; the sine and cosine helpers are compared with the standard library near zero and with
 * fixed values at pi.
 */
#include "gameplay/actions/AngleFunctions.hpp"
#include "gameplay/actions/Eases.hpp"
#include "gameplay/actions/SampleCurve.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr float Pi = 3.14159265f;

TEST(Eases, EveryKindStartsAtItsStartAndEndsAtItsEnd) {
    struct Span {
        float start, end, duration;
    };
    // The third argument of Sample is the end value itself, not the distance from the start.
    // Starts other than 0 and the falling span from 5 to -5 would show a mix-up of the two.
    const Span spans[] = {{0, 1, 1}, {2, 10, 1.5f}, {-3, 7.25f, 0.2f}, {5, -5, 4}};
    for (int kind = 0; kind < SampleCurve::KindCount; ++kind) {
        const SampleCurve curve(kind);
        for (const Span& span : spans) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " from " + std::to_string(span.start) + " to " + std::to_string(span.end));
            EXPECT_FLOAT_EQ(curve.Sample(0, span.start, span.end, span.duration), span.start);
            EXPECT_FLOAT_EQ(curve.Sample(span.duration, span.start, span.end, span.duration), span.end);
        }
    }
}

// From 0 to 1 over 1 s, where every value of these shapes is exact in single precision.
TEST(Eases, EachKindHasItsOwnShape) {
    struct Case {
        int kind;
        float atQuarter, atThreeQuarters;
    };
    // After the linear kind 0, each row holds the in, in-out and out shapes of one power, from 2
    // to 5. At 0.25 the square gives 0.0625 for in, 2 * 0.0625 = 0.125 for in-out and 1 - 0.75 *
    // 0.75 = 0.4375 for out.
    const Case cases[] = {
        {0, 0.25f, 0.75f},
        {1, 0.0625f, 0.5625f},         {2, 0.125f, 0.875f},     {3, 0.4375f, 0.9375f},
        {4, 0.015625f, 0.421875f},     {5, 0.0625f, 0.9375f},   {6, 0.578125f, 0.984375f},
        {7, 0.00390625f, 0.31640625f}, {8, 0.03125f, 0.96875f}, {9, 0.68359375f, 0.99609375f},
        {10, 0.0009765625f, 0.2373046875f}, {11, 0.015625f, 0.984375f}, {12, 0.7626953125f, 0.9990234375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        const SampleCurve curve(c.kind);
        EXPECT_EQ(curve.Sample(0.25f, 0, 1, 1), c.atQuarter);
        EXPECT_EQ(curve.Sample(0.75f, 0, 1, 1), c.atThreeQuarters);
    }
}

TEST(Eases, InOutKindsPassTheMidpointHalfway) {
    for (const EaseFunction ease : {EaseQuadInOut, EaseCubicInOut, EaseQuartInOut, EaseQuintInOut}) {
        EXPECT_FLOAT_EQ(ease(1.5f, 3, 11, 3), 7);
        EXPECT_FLOAT_EQ(ease(0.5f, -4, 0, 1), -2);
    }
}

TEST(Eases, SampleValuesAndExtrapolationBeyondTheDuration) {
    EXPECT_EQ(EaseQuadOut(0.5f, 0, 10, 1), 7.5f);
    EXPECT_EQ(EaseCubicIn(0.5f, 0, 8, 1), 1);
    // In the first half the quintic in-out is 16 * t^5, so 16 * 0.25^5 = 0.015625, times the end
    // value 2.
    EXPECT_EQ(EaseQuintInOut(0.25f, 0, 2, 1), 0.03125f);
    // t is not clamped.
    EXPECT_EQ(EaseLinear(2, 0, 10, 1), 20);
    EXPECT_EQ(EaseQuadIn(2, 0, 1, 1), 4);
}

TEST(SampleCurve, UnknownKindsWriteOneLineAndEaseLinearly) {
    for (const int kind : {13, -1}) {
        // The line is written by the constructor, so the capture has to begin before the curve is
        // made.
        testing::internal::CaptureStdout();
        const SampleCurve curve(kind);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "This ease is not yet implemented. Using Linear as default.\n");
        EXPECT_EQ(curve.Sample(0.25f, 0, 8, 1), 2);
        EXPECT_EQ(curve.Sample(0.5f, 2, 4, 2), 2.5f);
    }
    testing::internal::CaptureStdout();
    const SampleCurve known(12);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(AngleFunctions, TaylorSeriesWithoutRangeReduction) {
    EXPECT_EQ(TaylorCos(0), 1);
    EXPECT_EQ(TaylorSin(0), 0);
    // Close to the true values for small angles...
    for (const float x : {0.1f, -0.5f, 0.75f}) {
        EXPECT_NEAR(TaylorCos(x), std::cos(x), 1e-6f);
        EXPECT_NEAR(TaylorSin(x), std::sin(x), 1e-6f);
    }
    // ...and off at pi, where the truncated series end.
    EXPECT_NEAR(TaylorCos(Pi), -0.97602f, 1e-5f);
    EXPECT_NEAR(TaylorSin(Pi), -0.07522f, 1e-5f);
    EXPECT_NEAR(TaylorSin(-Pi), 0.07522f, 1e-5f);
}

TEST(AngleFunctions, RadiansToDegrees) {
    EXPECT_FLOAT_EQ(RadiansToDegrees(Pi), 180);
    EXPECT_FLOAT_EQ(RadiansToDegrees(-Pi / 2), -90);
    EXPECT_EQ(RadiansToDegrees(0), 0);
}

}  // namespace
