/*
 * Checks the quaternion functions and the quaternion's text form. Most tests call a function by
 * name through Math, take the result as a Quaternion or a list of floats, and compare it with a
 * tolerance; the text and the error message are compared exactly. Components are in the order X,
 * Y, Z, W, with W the cosine of half the angle for a unit rotation. Several tests prove a rotation
 * by applying it to an axis with Transform rather than by looking at its components.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MathCall.hpp"
#include "script/library/math/ScalarMath.hpp"
#include "script/types/Property.hpp"

namespace Mivra {
namespace {

using Vorn::String;

constexpr float Pi = RealMath::Pi;
// Absolute, not relative; it suits the results here, whose components are around 1 in size.
constexpr float Tolerance = 1e-6f;
// Sine and cosine of pi/4. A quarter turn has a half angle of pi/4, so this value fills both its
// axis component and its W.
const float Half = std::sqrt(0.5f);
constexpr Quaternion Identity{0, 0, 0, 1};
// Quarter turns about Z and X, and the half turn about Z.
const Quaternion QuarterZ{0, 0, Half, Half};
const Quaternion QuarterX{Half, 0, 0, Half};
// The half angle is pi/2, so Z is its sine, 1, and W its cosine, 0.
constexpr Quaternion HalfZ{0, 0, 1, 0};

// Wraps the calls so that a raised exception is reported with the function's name and message, and
// keeps the comparison of component lists in one place.
class QuaternionTest : public MathCallTest {
protected:
    // EXPECT does not stop the test, so a call that raised is reported and its outcome is still
    // converted.
    std::vector<float> Reals(const char* function, const std::vector<Argument>& arguments) {
        Outcome outcome = Math(function, arguments);
        EXPECT_FALSE(outcome.raised) << function << ": " << outcome.message;
        return outcome.Reals();
    }

    Quaternion QuaternionOf(const char* function, const std::vector<Argument>& arguments) {
        Outcome outcome = Math(function, arguments);
        EXPECT_FALSE(outcome.raised) << function << ": " << outcome.message;
        return outcome.As<Quaternion>();
    }

    // The vector rotated by the quaternion.
    std::vector<float> Rotated(Real3 vector, Quaternion rotation) {
        return Reals("Transform", {Arg(vector), Arg(rotation)});
    }

    // The size check is an ASSERT because the loop indexes both lists; a mismatch leaves this
    // helper, though not the calling test. ASSERT also requires the helper to return void.
    static void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected, const char* what) {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], Tolerance) << what << " " << i;
    }

    static std::vector<float> Components(Quaternion q) { return {q.X, q.Y, q.Z, q.W}; }
};

TEST_F(QuaternionTest, TheIdentityIsTheDefaultAndItsTextNamesItsRotation) {
    const Property* identity = core.MathType->GetStaticGetterSetter(String("Identity"));
    // The text is compared exactly, so the sign of the middle Euler angle, -0, is part of the
    // expectation.
    EXPECT_EQ(Run(identity->Get, nullptr, {}).text, "(0, 0, 0, 1), Euler: (0, -0, 0), Axis: (0, 0, 0), Angle: 0");
    EXPECT_EQ(TextOf(Construct(core.QuaternionType, {})), "(0, 0, 0, 1), Euler: (0, -0, 0), Axis: (0, 0, 0), Angle: 0");
    // The components are shown as stored, while axis and angle ignore the length: {2, 0, 0, 0} has
    // length 2 but still reads as a turn of pi about (1, 0, 0). The zero quaternion must give a
    // zero axis and angle rather than NaN.
    const struct {
        Quaternion value;
        const char* text;
    } texts[] = {
        {{0, 0, 0, 0}, "(0, 0, 0, 0), Euler: (0, -0, 0), Axis: (0, 0, 0), Angle: 0"},
        {QuarterZ, "(0, 0, 0.707107, 0.707107), Euler: (0, -0, 1.5708), Axis: (0, 0, 1), Angle: 1.5708"},
        {{0, 0, 0, 2}, "(0, 0, 0, 2), Euler: (0, -0, 0), Axis: (0, 0, 0), Angle: 0"},
        {{2, 0, 0, 0}, "(2, 0, 0, 0), Euler: (3.14159, -0, 0), Axis: (1, 0, 0), Angle: 3.14159"},
    };
    for (const auto& t : texts) EXPECT_EQ(Arg(t.value).type->ValueToString(&t.value).Data(), std::string(t.text));
}

TEST_F(QuaternionTest, BuildersGiveTheRotationsTheyDescribe) {
    ExpectNear(Components(QuaternionOf("AxisAngle", {Arg(Real3{0, 0, 1}), Arg(Pi / 2)})), Components(QuarterZ),
               "axis and angle");
    // Without any rotation an object faces -Z with Y up, so asking for exactly that gives the
    // identity.
    ExpectNear(Components(QuaternionOf("ToQuaternion", {Arg(Real3{0, 0, -1}), Arg(Real3{0, 1, 0})})),
               Components(Identity), "facing -Z with Y up");
    // Turning -Z onto X takes a quarter turn about Y in the negative direction, hence -Half in Y.
    ExpectNear(Components(QuaternionOf("ToQuaternion", {Arg(Real3{1, 0, 0}), Arg(Real3{0, 1, 0})})),
               {0, -Half, 0, Half}, "facing X with Y up");
    ExpectNear(
        Components(QuaternionOf("ToQuaternion", {Arg(Real3{0, 0, -1}), Arg(Real3{0, 1, 0}), Arg(Real3{1, 0, 0})})),
        Components(Identity), "facing, up and right");
    // The same quarter turn about Z in three forms: separate angles, an angle vector, and Euler.
    // Each takes the angles in the order X, Y, Z.
    Quaternion fromAngles = QuaternionOf("ToQuaternion", {Arg(0.0f), Arg(0.0f), Arg(Pi / 2)});
    Quaternion fromVector = QuaternionOf("ToQuaternion", {Arg(Real3{0, 0, Pi / 2})});
    Quaternion euler = QuaternionOf("Euler", {Arg(Real3{0, 0, Pi / 2})});
    ExpectNear(Rotated({1, 0, 0}, fromAngles), {0, 1, 0}, "three angles");
    ExpectNear(Rotated({1, 0, 0}, fromVector), {0, 1, 0}, "angle vector");
    ExpectNear(Components(euler), Components(fromVector), "Euler is the vector form");
    // X first, then Y, then Z about the static axes.
    Quaternion xThenZ = QuaternionOf("ToQuaternion", {Arg(Pi / 2), Arg(0.0f), Arg(Pi / 2)});
    // This tells the two orders apart. X first takes Y to Z, and the turn about Z leaves it there;
    // Z first would take Y to -X, which the turn about X would leave at (-1, 0, 0).
    ExpectNear(Rotated({0, 1, 0}, xThenZ), {0, 0, 1}, "Y turned about X to Z, which Z keeps");
    ExpectNear(Rotated({0, 1, 0}, QuaternionOf("Euler", {Arg(Real3{Pi / 2, 0, Pi / 2})})), {0, 0, 1}, "the same");
}

TEST_F(QuaternionTest, RotationBetweenTwoDirectionsIsTheIdentityWhenTheyAreParallel) {
    // The second direction has length 2, so this also shows that the inputs need not be
    // normalised.
    ExpectNear(Components(QuaternionOf("RotationQuaternionBetween", {Arg(Real3{1, 0, 0}), Arg(Real3{0, 2, 0})})),
               Components(QuarterZ), "a quarter turn about Z");
    // Opposite directions count as parallel here: the expected result is the identity, not a half
    // turn, so it does not carry the first direction onto the second.
    ExpectNear(Components(QuaternionOf("RotationQuaternionBetween", {Arg(Real3{1, 0, 0}), Arg(Real3{-1, 0, 0})})),
               Components(Identity), "opposite");
    ExpectNear(Components(QuaternionOf("RotationQuaternionBetween", {Arg(Real3{1, 0, 0}), Arg(Real3{3, 0, 0})})),
               Components(Identity), "parallel");
}

TEST_F(QuaternionTest, ProductsApplyTheRightOperandFirst) {
    ExpectNear(Rotated({1, 0, 0}, QuarterZ), {0, 1, 0}, "Transform");
    ExpectNear(Reals("Multiply", {Arg(QuarterZ), Arg(Real3{1, 0, 0})}), {0, 1, 0}, "Multiply");
    Quaternion product = QuaternionOf("Multiply", {Arg(QuarterZ), Arg(QuarterX)});
    // Transform takes its operands in the order they are applied, Multiply in the reverse order.
    ExpectNear(Components(QuaternionOf("Transform", {Arg(QuarterX), Arg(QuarterZ)})), Components(product),
               "Transform(b, a) is Multiply(a, b)");
    // X takes Y to Z, then the turn about Z keeps it. Swapped operands would give (-1, 0, 0).
    ExpectNear(Rotated({0, 1, 0}, product), {0, 0, 1}, "the turn about X first");
    // A quaternion of length 2 scales the vector by 2 * 2 = 4.
    ExpectNear(Rotated({1, 0, 0}, {0, 0, 0, 2}), {4, 0, 0}, "no normalisation: scaled by the squared length");
}

TEST_F(QuaternionTest, InvertDividesTheConjugateByTheSquaredLength) {
    EXPECT_EQ(Math("Invert", {Arg(Quaternion{0, 0, 0, 0})}).Shown(),
              "Exception: Attempting to invert a zero length quaternion which would result in a 0 division");
    // The conjugate of {0, 0, 0, 2} is itself, and 2 / 4 = 0.5. Dividing by the length instead
    // would give 1, so this case tells the two apart.
    ExpectNear(Components(QuaternionOf("Invert", {Arg(Quaternion{0, 0, 0, 2})})), {0, 0, 0, 0.5f}, "scaled");
    ExpectNear(Components(QuaternionOf("Invert", {Arg(QuarterZ)})), {0, 0, -Half, Half}, "the conjugate");
}

TEST_F(QuaternionTest, AnglesAndInterpolationsTakeTheShorterWay) {
    // Components whose squares add up to 1 in single precision, since acos is steep near 1.
    const Quaternion q{0, 0.6f, 0, 0.8f};
    // Negating all four components leaves the rotation the same, so the angle must be 0 and not a
    // full turn.
    ExpectNear(Reals("AngleBetween", {Arg(q), Arg(Quaternion{-q.X, -q.Y, -q.Z, -q.W})}), {0}, "q and -q");
    // The dot product is Half, and twice its arc cosine is pi/2.
    ExpectNear(Reals("AngleBetween", {Arg(Identity), Arg(QuarterZ)}), {Pi / 2}, "a quarter turn");
    ExpectNear(Components(QuaternionOf("Slerp", {Arg(Identity), Arg(HalfZ), Arg(0.5f)})), Components(QuarterZ),
               "half way to a half turn");
    // The dot product with the identity is -Half, so the far end is negated to {0, 0, -Half,
    // Half}, a quarter turn the other way. Half of that turn has a half angle of pi/8, with a
    // negative Z.
    ExpectNear(Components(QuaternionOf("Slerp", {Arg(Identity), Arg(Quaternion{0, 0, Half, -Half}), Arg(0.5f)})),
               {0, 0, -std::sin(Pi / 8), std::cos(Pi / 8)}, "the far end counts with the opposite sign");
    // The dot product is 2, outside the domain of acos, so the blend is linear: 0.75 * 1 + 0.25 *
    // 2 = 1.25.
    ExpectNear(Components(QuaternionOf("Slerp", {Arg(Identity), Arg(Quaternion{0, 0, 0, 2}), Arg(0.25f)})),
               {0, 0, 0, 1.25f}, "nearly equal rotations blend linearly, not normalised");
    // The last argument is an angle in radians, not a fraction; a turn of pi/4 has a half angle of
    // pi/8.
    ExpectNear(Components(QuaternionOf("RotateTowards", {Arg(Identity), Arg(HalfZ), Arg(Pi / 4)})),
               {0, 0, std::sin(Pi / 8), std::cos(Pi / 8)}, "a turn of pi/4");
    // The two rotations are pi apart, and a step of 10 exceeds that; the result must stop at the
    // target instead of turning past it.
    ExpectNear(Components(QuaternionOf("RotateTowards", {Arg(Identity), Arg(HalfZ), Arg(10.0f)})), Components(HalfZ),
               "the end itself");
}

}  // namespace
}  // namespace Mivra
