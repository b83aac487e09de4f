/*
 * Checks geometry members of the script math type by calling them by name and comparing the
 * results with hand-worked numbers. The first four tests are tables: a row holds a member name,
 * its typed arguments and the expected result as a flat list of components, and Check runs the
 * row. The last test reads the type's own function list instead, pinning down order, names,
 * signatures and descriptions, and then runs the getters of the two constants.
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
// Results are single-precision arithmetic on unit-sized values.
constexpr float Tolerance = 1e-6f;

// One row of a table. The C++ types of the arguments matter as much as their values, since one
// name has overloads for several vector types. A scalar result is a list of one element, a
// quaternion a list of four in the order X, Y, Z, W.
struct Case {
    const char* function;
    std::vector<Argument> arguments;
    std::vector<float> expected;
};

class VectorGeometryTest : public MathCallTest {
protected:
    void Check(const Case& c) {
        Outcome outcome = Math(c.function, c.arguments);
        // A failed ASSERT leaves just this helper, so the caller's loop still runs the remaining
        // rows. The size is asserted before the loop because the loop indexes the expected list by
        // the result's length.
        ASSERT_FALSE(outcome.raised) << outcome.message;
        std::vector<float> result = outcome.Reals();
        ASSERT_EQ(result.size(), c.expected.size()) << c.function;
        for (size_t i = 0; i < result.size(); ++i)
            EXPECT_NEAR(result[i], c.expected[i], Tolerance) << c.function << " " << outcome.text << " component " << i;
    }
};

TEST_F(VectorGeometryTest, ProductsLengthsAndNormalisation) {
    // The Normalize rows pin the degenerate inputs. A zero vector stays zero, and so does 1e-21,
    // whose squared length of about 1e-42 lies below the normal float range. A zero quaternion
    // also stays zero and does not turn into the identity.
    const Case cases[] = {
        {"Dot", {Arg(Real2{1, 2}), Arg(Real2{3, 4})}, {11}},
        {"Dot", {Arg(Real4{1, 2, 3, 4}), Arg(Real4{1, 1, 1, 1})}, {10}},
        {"Dot", {Arg(Quaternion{1, 2, 3, 4}), Arg(Quaternion{1, 0, 0, 1})}, {5}},
        {"PerpDot", {Arg(Real2{1, 0}), Arg(Real2{0, 1})}, {1}},
        {"Cross", {Arg(Real3{1, 0, 0}), Arg(Real3{0, 1, 0})}, {0, 0, 1}},
        {"Cross", {Arg(Real3{0, 1, 0}), Arg(Real3{1, 0, 0})}, {0, 0, -1}},
        {"LengthSq", {Arg(Real3{1, 2, 2})}, {9}},
        {"Length", {Arg(Quaternion{0, 0, 3, 4})}, {5}},
        {"Distance", {Arg(Real3{0, 0, 0}), Arg(Real3{1, 2, 2})}, {3}},
        {"Distance", {Arg(Real2{1, 1}), Arg(Real2{4, 5})}, {5}},
        {"Normalize", {Arg(Real2{0, 0})}, {0, 0}},
        {"Normalize", {Arg(Real2{3, 4})}, {0.6f, 0.8f}},
        {"Normalize", {Arg(Real3{1e-21f, 0, 0})}, {0, 0, 0}},
        {"Normalize", {Arg(Real4{0, 0, 0, -2})}, {0, 0, 0, -1}},
        {"Normalize", {Arg(Quaternion{0, 0, 0, 0})}, {0, 0, 0, 0}},
        {"Normalize", {Arg(Quaternion{0, 0, 0, 2})}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(VectorGeometryTest, ProjectionReflectionAndRotationUseTheAxisAsGiven) {
    // The axis is not normalised first. Projecting (3, 4, 0) on (2, 0, 0) takes the dot product 6
    // times the axis, which gives 12 and not 3. Reflect keeps the part along the axis and flips
    // the rest: 2 * 1 * (1, 0, 0) - (1, 1, 0) is (1, -1, 0).
    const Case cases[] = {
        {"Project", {Arg(Real3{3, 4, 0}), Arg(Real3{1, 0, 0})}, {3, 0, 0}},
        {"Project", {Arg(Real3{3, 4, 0}), Arg(Real3{2, 0, 0})}, {12, 0, 0}},
        {"Reflect", {Arg(Real3{1, 1, 0}), Arg(Real3{1, 0, 0})}, {1, -1, 0}},
        {"RotateVector", {Arg(Real3{1, 0, 0}), Arg(Real3{0, 0, 1}), Arg(Pi / 2)}, {0, 1, 0}},
        {"RotateVector", {Arg(Real3{0, 1, 0}), Arg(Real3{1, 0, 0}), Arg(Pi / 2)}, {0, 0, 1}},
        {"RotateVector", {Arg(Real3{1, 2, 3}), Arg(Real3{0, 1, 0}), Arg(Pi)}, {-1, 2, -3}},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(VectorGeometryTest, AnglesAreTakenFromTheArgumentsAsGiven) {
    // Lengths are not divided out: two equal vectors of length 0.5 have the dot product 0.25, so
    // the expected angle is acos(0.25) and not 0. Dot products of 6 and -4 must still give 0 and
    // Pi, although acos has no value there. SignedAngle takes its sign from the third argument,
    // and Angle2D ignores Z, here 5.
    const Case cases[] = {
        {"AngleBetween", {Arg(Real2{2, 0}), Arg(Real2{0, 3})}, {Pi / 2}},
        {"AngleBetween", {Arg(Real2{2, 0}), Arg(Real2{3, 0})}, {0}},
        {"AngleBetween", {Arg(Real2{0.5f, 0}), Arg(Real2{0.5f, 0})}, {std::acos(0.25f)}},
        {"AngleBetween", {Arg(Real3{0, 0, 1}), Arg(Real3{0, 0, -4})}, {Pi}},
        {"SignedAngle", {Arg(Real3{1, 0, 0}), Arg(Real3{0, 1, 0}), Arg(Real3{0, 0, 1})}, {Pi / 2}},
        {"SignedAngle", {Arg(Real3{1, 0, 0}), Arg(Real3{0, -1, 0}), Arg(Real3{0, 0, 1})}, {-Pi / 2}},
        {"Angle2D", {Arg(Real3{0, 1, 5})}, {Pi / 2}},
        {"Angle2D", {Arg(Real3{-1, 0, 0})}, {Pi}},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(VectorGeometryTest, InterpolationsFollowTheGreatCircleAndTurnThroughAPerpendicular) {
    // Opposite ends define no plane, so the first two rows fix which perpendicular the turn passes
    // through. Slerp does not limit its last argument: 2 doubles a quarter turn to (-1, 0, 0).
    // RotateTowards does stop at the target, as 10 radians end on (0, 1), while a negative step
    // turns away from it. Inputs of other lengths still give unit results.
    const Case cases[] = {
        {"Slerp", {Arg(Real3{1, 0, 0}), Arg(Real3{-1, 0, 0}), Arg(0.5f)}, {0, 1, 0}},
        {"Slerp", {Arg(Real3{0, 0, 1}), Arg(Real3{0, 0, -1}), Arg(0.5f)}, {0, -1, 0}},
        {"Slerp", {Arg(Real3{2, 0, 0}), Arg(Real3{0, 3, 0}), Arg(0.5f)}, {std::sqrt(0.5f), std::sqrt(0.5f), 0}},
        {"Slerp", {Arg(Real3{1, 0, 0}), Arg(Real3{0, 1, 0}), Arg(2.0f)}, {-1, 0, 0}},
        {"Slerp", {Arg(Real2{1, 0}), Arg(Real2{-1, 0}), Arg(0.5f)}, {0, 1}},
        {"Slerp", {Arg(Real2{1, 0}), Arg(Real2{0, 1}), Arg(1.0f / 3)}, {std::cos(Pi / 6), std::sin(Pi / 6)}},
        {"RotateTowards", {Arg(Real2{1, 0}), Arg(Real2{0, 1}), Arg(0.1f)}, {std::cos(0.1f), std::sin(0.1f)}},
        {"RotateTowards", {Arg(Real2{1, 0}), Arg(Real2{0, 1}), Arg(10.0f)}, {0, 1}},
        {"RotateTowards", {Arg(Real2{2, 0}), Arg(Real2{0, 5}), Arg(10.0f)}, {0, 1}},
        {"RotateTowards", {Arg(Real3{3, 0, 0}), Arg(Real3{0, 0, 2}), Arg(0.1f)}, {std::cos(0.1f), 0, std::sin(0.1f)}},
        {"RotateTowards", {Arg(Real3{1, 0, 0}), Arg(Real3{0, 1, 0}), Arg(-0.1f)}, {std::cos(0.1f), -std::sin(0.1f), 0}},
        {"RotateTowards", {Arg(Real3{1, 0, 0}), Arg(Real3{4, 0, 0}), Arg(0.1f)}, {1, 0, 0}},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(VectorGeometryTest, TheBlockIsRegisteredInOrderWithItsNamesAndDescriptions) {
    std::vector<std::string> names;
    for (const Function* function : core.MathType->AllFunctions) {
        std::string name = function->Name.Data();
        // Neighbouring overloads of one name collapse into a single entry. ToQuaternion is still
        // expected twice, because AxisAngle is registered between its overloads.
        if (names.empty() || names.back() != name) names.push_back(name);
        if (name == "[GetIdentity]") break;
    }
    EXPECT_EQ(names, (std::vector<std::string>{
                         "RotateVector", "AngleBetween", "Slerp", "RotateTowards", "SignedAngle", "Angle2D", "Project",
                         "Reflect", "ToQuaternion", "AxisAngle", "ToQuaternion", "Euler", "RotationQuaternionBetween",
                         "Dot", "PerpDot", "Cross", "LengthSq", "Length", "Distance", "Normalize", "[GetPi]", "[GetE]",
                         "Transform", "Multiply", "Invert", "[GetIdentity]"}));
    // The arguments serve to select an overload by type, so their zero values have no effect on
    // the signature.
    auto signature = [this](const char* name, const std::vector<Argument>& arguments) {
        return std::string(FindOverloadFor(core.MathType, name, arguments)->FunctionType->GetSignatureText().Data());
    };
    EXPECT_EQ(signature("Slerp", {Arg(Real3{}), Arg(Real3{}), Arg(0.0f)}),
              "(start : Real3, end : Real3, t : Real) : Real3");
    EXPECT_EQ(signature("Dot", {Arg(Quaternion{}), Arg(Quaternion{})}), "(Quaternion, Quaternion) : Real");
    EXPECT_EQ(signature("Transform", {Arg(Real3{}), Arg(Quaternion{})}), "(the : Real3, by : Quaternion) : Real3");
    EXPECT_EQ(signature("Multiply", {Arg(Quaternion{}), Arg(Real3{})}), "(by : Quaternion, the : Real3) : Real3");
    EXPECT_EQ(FindOverloadFor(core.MathType, "AngleBetween", {Arg(Real3{}), Arg(Real3{})})->Description,
              String("Returns the angle between two Real3s in radians."));
    EXPECT_EQ(FindOverloadFor(core.MathType, "Normalize", {Arg(Quaternion{})})->Description,
              String("Returns a unit quaternion that represents a pure rotation."));
    EXPECT_EQ(FindOverloadFor(core.MathType, "ToQuaternion", {Arg(Real3{}), Arg(0.0f)})->BoundFunction,
              FindOverloadFor(core.MathType, "AxisAngle", {Arg(Real3{}), Arg(0.0f)})->BoundFunction)
        << "one native serves both names";

    const Property* pi = core.MathType->GetStaticGetterSetter(String("Pi"));
    const Property* e = core.MathType->GetStaticGetterSetter(String("E"));
    // A static getter has no object, hence the null. The comparison is exact, without the
    // tolerance, because the constants must be the nearest single-precision values.
    EXPECT_EQ(Run(pi->Get, nullptr, {}).As<float>(), 3.1415927f);
    EXPECT_EQ(Run(e->Get, nullptr, {}).As<float>(), 2.7182817f);
    EXPECT_EQ(e->Description, String("Euler's number."));
}

}  // namespace
}  // namespace Mivra
