/*
 * Checks the static members of the scalar and vector types: Count, Zero, the axes, the numeric
 * limits and the GetAxis function. The constants are looked up by name on the type and run without
 * an instance, and most are compared as text, with a word standing for a constant the type lacks.
 * The exact limits, the order of the members and their descriptions have tests of their own.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "MathCall.hpp"
#include "script/types/Property.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// Reads static members as text, so that one table can cover Boolean, Integer and Real types alike.
class VectorConstantsTest : public MathCallTest {
protected:
    // The static property of the type, read; "missing" when the type has none.
    std::string Constant(const BoundType* type, const char* name) {
        const Property* property = type->GetStaticGetterSetter(String(name));
        // A plain word instead of a failure lets the table state that a constant must not exist.
        if (property == nullptr) return "missing";
        // Checked on every constant read through this helper, so a setter added by mistake fails
        // here.
        EXPECT_EQ(property->Set, nullptr) << name << " is read-only";
        return Run(property->Get, nullptr, {}).text;
    }

    std::string GetAxis(BoundType* type, int32_t axis) {
        // The argument is used twice, first to pick the overload and then to call it; there is no
        // instance, since GetAxis is static.
        return Run(FindOverloadFor(type, "GetAxis", {Arg(axis)}), nullptr, {Arg(axis)}).text;
    }
};

TEST_F(VectorConstantsTest, CountsAxesAndZeroOfEveryFamilyType) {
    struct Case {
        const BoundType* type;
        const char* name;
        const char* text;
    };
    // An axis exists while its component does, so Real3 has no WAxis and a scalar has XAxis alone.
    // For Real, NegativeMin is the most negative finite value, while NegativeValueClosestToZero is
    // tiny. Boolean has no limits, and the quaternion lacks even Zero and Count as static
    // constants.
    const Case cases[] = {
        {core.Real3Type, "Count", "3"},
        {core.IntegerType, "Count", "1"},
        {core.Boolean4Type, "Count", "4"},
        {core.Real3Type, "XAxis", "(1, 0, 0)"},
        {core.Real3Type, "ZAxis", "(0, 0, 1)"},
        {core.Real3Type, "WAxis", "missing"},
        {core.RealType, "XAxis", "1"},
        {core.RealType, "YAxis", "missing"},
        {core.Boolean2Type, "YAxis", "(false, true)"},
        {core.Integer4Type, "WAxis", "(0, 0, 0, 1)"},
        {core.Boolean4Type, "Zero", "(false, false, false, false)"},
        {core.Real2Type, "Zero", "(0, 0)"},
        {core.Integer2Type, "NegativeMin", "(-2147483648, -2147483648)"},
        {core.IntegerType, "NegativeValueClosestToZero", "-1"},
        {core.Integer3Type, "PositiveValueClosestToZero", "(1, 1, 1)"},
        {core.IntegerType, "PositiveMax", "2147483647"},
        {core.RealType, "PositiveMax", "3.40282e+38"},
        {core.Real2Type, "NegativeValueClosestToZero", "(-1.17549e-38, -1.17549e-38)"},
        {core.Real4Type, "NegativeMin", "(-3.40282e+38, -3.40282e+38, -3.40282e+38, -3.40282e+38)"},
        {core.BooleanType, "PositiveMax", "missing"},
        {core.QuaternionType, "Zero", "missing"},
        {core.QuaternionType, "Count", "missing"},
    };
    for (const Case& c : cases) EXPECT_EQ(Constant(c.type, c.name), c.text) << c.type->Name.Data() << "." << c.name;
}

TEST_F(VectorConstantsTest, TheRealLimitsAreTheExtremeFiniteAndNormalValues) {
    const Property* closest = core.RealType->GetStaticGetterSetter(String("PositiveValueClosestToZero"));
    // Read as a float, because the text keeps only six digits and could not show equality with
    // FLT_MIN.
    float value = Run(closest->Get, nullptr, {}).As<float>();
    EXPECT_EQ(value, FLT_MIN) << "the smallest normal value, not a subnormal";
    // Half of the value is still above zero, a subnormal, which shows that the limit is not the
    // smallest positive float. This needs subnormals not to be flushed to zero.
    EXPECT_GT(value / 2, 0.0f);
    const Property* max = core.Real3Type->GetStaticGetterSetter(String("PositiveMax"));
    EXPECT_EQ(Run(max->Get, nullptr, {}).Reals(), (std::vector<float>{FLT_MAX, FLT_MAX, FLT_MAX}));
}

TEST_F(VectorConstantsTest, GetAxisGivesZeroForAnIndexOutsideTheComponents) {
    EXPECT_EQ(GetAxis(core.Integer4Type, 2), "(0, 0, 1, 0)");
    // An index outside the components raises nothing here, unlike Get on a value; the axis simply
    // has no component set.
    EXPECT_EQ(GetAxis(core.Integer4Type, 4), "(0, 0, 0, 0)");
    EXPECT_EQ(GetAxis(core.Integer4Type, -1), "(0, 0, 0, 0)");
    EXPECT_EQ(GetAxis(core.RealType, 0), "1");
    // For a scalar the first axis is 1 and the zero result is a plain 0.
    EXPECT_EQ(GetAxis(core.RealType, 1), "0");
    EXPECT_EQ(GetAxis(core.Boolean3Type, 0), "(true, false, false)");
}

TEST_F(VectorConstantsTest, MembersComeInOrderWithTheirFamilysDescriptions) {
    std::vector<std::string> names;
    // The same list also holds the swizzles and other instance members, so the static ones are
    // picked out, keeping their order.
    for (const Property* property : core.Integer2Type->AllProperties)
        if (property->IsStatic != 0) names.push_back(property->Name.Data());
    // The axes stop at YAxis for two components; a wider type would list more of them at this
    // place.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Count", "Zero", "XAxis", "YAxis", "PositiveMax", "PositiveValueClosestToZero",
                                        "NegativeValueClosestToZero", "NegativeMin"}));
    // The description names the component type, Integer, and not the vector type it is read from.
    EXPECT_EQ(core.Integer3Type->GetStaticGetterSetter(String("PositiveMax"))->Description,
              String("The largest (most positive) value that can be represented by an Integer."));
    EXPECT_EQ(core.Real4Type->GetStaticGetterSetter(String("NegativeMin"))->Description,
              String("The smallest (most negative) value that can be represented by a Real."));
    EXPECT_EQ(core.Real2Type->GetStaticGetterSetter(String("XAxis"))->Description, String());
}

}  // namespace
}  // namespace Mivra
