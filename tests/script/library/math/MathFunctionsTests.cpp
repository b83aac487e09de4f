/*
 * Checks the functions registered on the Core library's Math type, both by calling them and by
 * reading their registration. Call tests keep tables of Case rows and hand them to Math of the
 * base fixture, which picks the overload whose parameter types equal the argument types, then
 * compare Outcome::Shown with the expected text. Registration tests go through FunctionsOf and fix
 * the order, signatures and descriptions of the overloads. Printed Reals carry about six digits,
 * so results that must be exact or NaN are read back as floats instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "MathCall.hpp"
#include "script/library/math/ScalarMath.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// Adds a filter over the registered functions to the calls of MathCallTest. Tests tell overloads
// apart by their index in the filtered list, so those expectations depend on registration order as
// well as on content.
class MathFunctionsTest : public MathCallTest {
protected:
    // The Math functions whose first parameter is of the type, in registration order.
    std::vector<const Function*> FunctionsOf(const Type* type, const char* name = nullptr) {
        std::vector<const Function*> functions;
        for (const Function* function : core.MathType->AllFunctions) {
            const auto& parameters = function->FunctionType->Parameters;
            // The size test must come first, since a function without parameters has no
            // parameters[0]. Types are compared by pointer, so asking for Real doesn't bring in
            // functions that start with a Real2.
            if (parameters.Size() == 0 || parameters[0]->ParameterType != type) continue;
            // A null name keeps the whole family of the type; a given name keeps its overloads,
            // still in registration order.
            if (name == nullptr || function->Name == String(name)) functions.push_back(function);
        }
        return functions;
    }
};

// One row of a table. The arguments must have the exact script types of an overload, because the
// lookup converts nothing: Arg(2) is an Integer and Arg(2.0f) a Real. A row that should raise
// holds "Exception: " and the message in shown.
struct Case {
    const char* function;
    std::vector<Argument> arguments;
    std::string shown;
};

// NaN equals nothing, itself included, so results that should be NaN are tested with isnan and not
// with EXPECT_EQ.
const float NaN = std::numeric_limits<float>::quiet_NaN();
// The largest Real below 0.5.
const float BelowHalf = std::nextafter(0.5f, 0.0f);

// Halves round upward, as floor(x + 0.5) does: 2.5 gives 3 and -2.5 gives -2. Positive places
// count to the left of the decimal point, so Round(1234, 2) works in steps of 10^2 and gives 1200,
// while places of -1 keeps one decimal. A third argument replaces the base 10: Ceil(5, 1, 2) goes
// up to the next multiple of 2^1, which is 6. Truncate of 3e9 lies beyond the Integer range, so
// the result can't pass through a 32-bit signed integer.
TEST_F(MathFunctionsTest, RealFunctionsOnTheirEdgeCases) {
    // The domain checks of ACos and ASin let slight overshoot through: 1.000005 is taken as 1, but
    // 1.00001 raises. One bad component makes the whole vector call raise, and the message prints
    // the full vector. Crossed Clamp bounds give the lower bound. Sign answers 1 for zero and NaN.
    // AllNonZero and AnyNonZero count -0 as non-zero. SmoothStep with edges 0 and 4 at 0.5 has t =
    // 0.125, and t * t * (3 - 2t) = 0.015625 * 2.75 = 0.0429688.
    const Case cases[] = {
        {"ACos", {Arg(1.000005f)}, "0"},
        {"ACos", {Arg(-1.000005f)}, "3.14159"},
        {"ACos", {Arg(1.00001f)}, "Exception: ACos of '1.00001' is invalid. Values must be in the range [-1, 1]."},
        {"ASin", {Arg(Real2{2, 0.5f})},
         "Exception: ASin of '(2, 0.5)' is invalid. Values must be in the range [-1, 1]."},
        {"ASin", {Arg(Real2{1, -1.000005f})}, "(1.5708, -1.5708)"},
        {"Sqrt", {Arg(-0.0f)}, "-0"},
        {"Sqrt", {Arg(-1.0f)}, "Exception: Sqrt of the negative number '-1' is invalid."},
        {"Sqrt", {Arg(Real3{4, -1, 9})}, "Exception: Sqrt of the negative number '(4, -1, 9)' is invalid."},
        {"Sqrt", {Arg(Real3{4, 16, 9})}, "(2, 4, 3)"},
        {"FMod", {Arg(5.0f), Arg(0.0f)},
         "Exception: Fmod(5, 0) is invalid because the denominator would produce a zero division"},
        {"FMod", {Arg(Real2{5, 1}), Arg(Real2{3, -0.0f})},
         "Exception: Fmod((5, 1), (3, -0)) is invalid because the denominator would produce a zero division"},
        {"FMod", {Arg(-5.5f), Arg(2.0f)}, "-1.5"},
        {"Round", {Arg(2.5f)}, "3"},
        {"Round", {Arg(-2.5f)}, "-2"},
        {"Round", {Arg(-0.5f)}, "0"},
        {"Round", {Arg(BelowHalf)}, "1"},
        {"Round", {Arg(Real2{2.5f, -2.5f})}, "(3, -2)"},
        {"Round", {Arg(1234.0f), Arg(2)}, "1200"},
        {"Round", {Arg(2.345f), Arg(-1)}, "2.3"},
        {"Round", {Arg(Real3{1234, 5678, 1}), Arg(2)}, "(1200, 5700, 0)"},
        {"Ceil", {Arg(1201.0f), Arg(2)}, "1300"},
        {"Ceil", {Arg(5.0f), Arg(1), Arg(2)}, "6"},
        {"Floor", {Arg(-1201.0f), Arg(2)}, "-1300"},
        {"Floor", {Arg(Real2{-1.5f, 1.5f})}, "(-2, 1)"},
        {"Truncate", {Arg(-1299.0f), Arg(2)}, "-1200"},
        {"Truncate", {Arg(-0.5f)}, "0"},
        {"Truncate", {Arg(3e9f)}, "3e+09"},
        {"Frac", {Arg(1.75f)}, "0.75"},
        {"Frac", {Arg(-1.25f)}, "0.25"},
        {"Sign", {Arg(Real4{0, -0.0f, NaN, -2})}, "(1, 1, 1, -1)"},
        {"Abs", {Arg(Real2{-0.0f, -3})}, "(0, 3)"},
        {"Clamp", {Arg(5.0f), Arg(10.0f), Arg(0.0f)}, "10"},
        {"Clamp", {Arg(Real2{-1, 7}), Arg(Real2{0, 0}), Arg(Real2{5, 5})}, "(0, 5)"},
        {"Max", {Arg(NaN), Arg(1.0f)}, "1"},
        {"Min", {Arg(1.0f), Arg(NaN)}, "1"},
        {"Step", {Arg(Real3{2, 2, 3}), Arg(Real3{3, 2, 2})}, "(1, 1, 0)"},
        {"Step", {Arg(NaN), Arg(1.0f)}, "0"},
        {"SmoothStep", {Arg(0.0f), Arg(1.0f), Arg(0.5f)}, "0.5"},
        {"SmoothStep", {Arg(0.0f), Arg(1.0f), Arg(2.0f)}, "1"},
        {"SmoothStep", {Arg(0.0f), Arg(1.0f), Arg(-1.0f)}, "0"},
        {"SmoothStep", {Arg(Real2{0, 0}), Arg(Real2{1, 4}), Arg(0.5f)}, "(0.5, 0.0429688)"},
        {"Lerp", {Arg(Real2{0, 0}), Arg(Real2{10, 20}), Arg(0.5f)}, "(5, 10)"},
        {"Lerp", {Arg(Real2{0, 0}), Arg(Real2{10, 20}), Arg(Real2{0.5f, 0.25f})}, "(5, 5)"},
        {"Saturate", {Arg(Real3{-1, 0.25f, 2})}, "(0, 0.25, 1)"},
        {"ApproximatelyEqual", {Arg(1.0f), Arg(1.5f), Arg(0.5f)}, "true"},
        {"ApproximatelyEqual", {Arg(Real3{1, 1, NaN}), Arg(Real3{1.5f, 1.6f, NaN}), Arg(0.5f)},
         "(true, false, false)"},
        {"AllNonZero", {Arg(Real2{-0.0f, 1})}, "true"},
        {"AnyNonZero", {Arg(0.0f)}, "false"},
        {"AnyNonZero", {Arg(Real3{0, 0, -0.0f})}, "true"},
        {"Log2", {Arg(8.0f)}, "3"},
        {"Log", {Arg(0.0f)}, "-inf"},
        {"Exp2", {Arg(3.0f)}, "8"},
        {"Pow", {Arg(Real2{2, 9}), Arg(Real2{10, 0.5f})}, "(1024, 3)"},
        {"RSqrt", {Arg(4.0f)}, "0.5"},
        {"ToDegrees", {Arg(RealMath::Pi)}, "180"},
        {"ToRadians", {Arg(180.0f)}, "3.14159"},
        {"ATan2", {Arg(0.0f), Arg(-1.0f)}, "3.14159"},
        {"ATan2", {Arg(-0.0f), Arg(-1.0f)}, "-3.14159"},
        {"Cosh", {Arg(0.0f)}, "1"},
        {"Tanh", {Arg(Real2{0, 100})}, "(0, 1)"},
    };
    // Shown turns an unexpected exception into text too, so a row that raises by mistake fails
    // with its message visible. These are EXPECT checks, so the later rows still run.
    for (const Case& c : cases) EXPECT_EQ(Math(c.function, c.arguments).Shown(), c.shown) << c.function;
}

// Comparisons with NaN are false, so it slips past range and zero checks instead of raising. The
// order of arguments matters for the other two: with a NaN on either side, Max answers its second
// argument and Min its first. Max(1, NaN) is therefore NaN, while the table above has Max(NaN, 1)
// as 1.
TEST_F(MathFunctionsTest, NaNPassesTheChecksAndComesOutOfTheComparisons) {
    EXPECT_TRUE(std::isnan(Math("ACos", {Arg(NaN)}).As<float>()));
    EXPECT_TRUE(std::isnan(Math("Sqrt", {Arg(NaN)}).As<float>()));
    EXPECT_TRUE(std::isnan(Math("FMod", {Arg(1.0f), Arg(NaN)}).As<float>()));
    EXPECT_TRUE(std::isnan(Math("Max", {Arg(1.0f), Arg(NaN)}).As<float>()));
    EXPECT_TRUE(std::isnan(Math("Min", {Arg(NaN), Arg(1.0f)}).As<float>()));
    // Compared as a float because the text "180" would also hide a result that is off by a few
    // units in the last place.
    EXPECT_EQ(Math("ToDegrees", {Arg(RealMath::Pi)}).As<float>(), 180.0f);
    EXPECT_EQ(Math("Round", {Arg(BelowHalf)}).As<float>(), 1.0f) << "the sum with 0.5 rounds up in single precision";
}

// The smallest Integer has no positive counterpart in 32 bits, so Abs returns it unchanged. It is
// written as -2147483647 - 1 because 2147483648 alone doesn't fit an int. Boolean components are
// bytes, and a byte of 2 counts as true just as 1 does.
TEST_F(MathFunctionsTest, IntegerAndBooleanFunctionsOnTheirEdgeCases) {
    const Case cases[] = {
        {"Abs", {Arg(-2147483647 - 1)}, "-2147483648"},
        {"Abs", {Arg(Integer2{-5, 5})}, "(5, 5)"},
        {"CountBits", {Arg(-1)}, "32"},
        {"CountBits", {Arg(Integer3{1, 3, 7})}, "(1, 2, 3)"},
        {"Clamp", {Arg(5), Arg(10), Arg(0)}, "10"},
        {"Clamp", {Arg(Integer2{-5, 50}), Arg(Integer2{0, 0}), Arg(Integer2{10, 10})}, "(0, 10)"},
        {"Sign", {Arg(Integer3{0, -3, 3})}, "(1, -1, 1)"},
        {"Max", {Arg(3), Arg(7)}, "7"},
        {"Min", {Arg(Integer2{1, 9}), Arg(Integer2{5, 2})}, "(1, 2)"},
        {"AllNonZero", {Arg(Integer2{3, 0})}, "false"},
        {"AnyNonZero", {Arg(Integer4{0, 0, 0, 1})}, "true"},
        {"AllNonZero", {Arg(Boolean3{1, 0, 1})}, "false"},
        {"AllNonZero", {Arg(Boolean2{2, 1})}, "true"},
        {"AnyNonZero", {Arg(false)}, "false"},
    };
    for (const Case& c : cases) EXPECT_EQ(Math(c.function, c.arguments).Shown(), c.shown) << c.function;
}

// Matrix elements are given row by row, and ValueOf fills those left out with zeros. The
// Boolean4x4 with fifteen ones thus ends in a zero and must give false, and the lone 7 in the
// Integer2x4 sits in the last element; both rows fail if a function stops before the end of the
// matrix. ApproximatelyEqual and Lerp take one Real for all elements here.
TEST_F(MathFunctionsTest, ComponentWiseFunctionsTakeMatrices) {
    const Case cases[] = {
        {"Abs", {ValueOf<float>("Real2x2", {-1, 2, -0.0f, -4})}, "[(1, 2), (0, 4)]"},
        {"Abs", {ValueOf<float>("Real2x2", {})}, "[(0, 0), (0, 0)]"},
        {"Clamp",
         {ValueOf<int32_t>("Integer3x3", {-5, 50, 3}), ValueOf<int32_t>("Integer3x3", {}),
          ValueOf<int32_t>("Integer3x3", {10, 10, 10, 1, 1, 1, 1, 1, 1})},
         "[(0, 10, 3), (0, 0, 0), (0, 0, 0)]"},
        {"AllNonZero", {ValueOf<uint8_t>("Boolean4x4", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1})}, "true"},
        {"AllNonZero", {ValueOf<uint8_t>("Boolean4x4", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1})}, "false"},
        {"AnyNonZero", {ValueOf<int32_t>("Integer2x4", {0, 0, 0, 0, 0, 0, 0, 7})}, "true"},
        {"ApproximatelyEqual",
         {ValueOf<float>("Real2x3", {1, 2, 3, 4, 5, NaN}), ValueOf<float>("Real2x3", {1.5f, 2, 3, 4, 6, NaN}),
          Arg(0.5f)},
         "[(true, true, true), (true, false, false)]"},
        {"Lerp", {ValueOf<float>("Real3x2", {}), ValueOf<float>("Real3x2", {2, 4, 6, 8, 10, 12}), Arg(0.5f)},
         "[(1, 2), (3, 4), (5, 6)]"},
        {"Sqrt", {ValueOf<float>("Real2x2", {4, 9, -1, 16})},
         "Exception: Sqrt of the negative number '[(4, 9), (-1, 16)]' is invalid."},
        {"CountBits", {ValueOf<int32_t>("Integer4x2", {-1, 3})}, "[(32, 2), (0, 0), (0, 0), (0, 0)]"},
    };
    for (const Case& c : cases) EXPECT_EQ(Math(c.function, c.arguments).Shown(), c.shown) << c.function;

    // Each family function once; the matrix functions (Transpose and the like) take matrices too.
    for (const char* name : {"Abs", "AllNonZero", "AnyNonZero", "Clamp", "CountBits", "Max", "Min", "Sign"})
        EXPECT_EQ(FunctionsOf(CoreType("Integer4x3"), name).size(), 1u) << name;
    // Boolean matrices are checked for just the two reductions to a single Boolean.
    for (const char* name : {"AllNonZero", "AnyNonZero"})
        EXPECT_EQ(FunctionsOf(CoreType("Boolean2x2"), name).size(), 1u) << name;
    std::vector<const Function*> approximately = FunctionsOf(CoreType("Real3x4"), "ApproximatelyEqual");
    std::vector<const Function*> abs = FunctionsOf(CoreType("Real4x4"), "Abs");
    // These stop the test on failure because the lines below index element 0.
    ASSERT_EQ(approximately.size(), 1u);
    ASSERT_EQ(abs.size(), 1u);
    // The result type keeps the shape of the operands but switches the element kind to Boolean,
    // and epsilon stays a scalar.
    EXPECT_EQ(approximately[0]->FunctionType->GetSignatureText(),
              String("(p0 : Real3x4, p1 : Real3x4, epsilon : Real) : Boolean3x4"));
    EXPECT_EQ(abs[0]->Description.Data(), std::string("Returns the absolute value of value. Performed component-wise."));
}

// The list is compared whole, so adding, removing or reordering a Real function means updating it
// here. Overloads show up as repeats: Ceil, Floor, Round and Truncate each stand three times, for
// the value alone, with places, and with places and base.
TEST_F(MathFunctionsTest, EachFamilyTypeGetsItsFunctionsInOrder) {
    std::vector<std::string> real;
    for (const Function* function : FunctionsOf(core.RealType)) real.push_back(function->Name.Data());
    // The geometry block has no function whose first parameter is a Real scalar but the Euler
    // builder, registered before the family functions.
    ASSERT_EQ(real.front(), "ToQuaternion");
    // Dropping the first entry is valid only after the ASSERT_EQ above has shown that it is the
    // Euler builder.
    real.erase(real.begin());
    EXPECT_EQ(real, (std::vector<std::string>{
                        "Abs",      "ACos",     "AllNonZero", "AnyNonZero", "ASin",     "ATan",     "ATan2",
                        "Ceil",     "Ceil",     "Ceil",       "Clamp",      "Cos",      "Cosh",     "Exp",
                        "Exp2",     "Floor",    "Floor",      "Floor",      "FMod",     "Frac",     "Lerp",
                        "Log",      "Log10",    "Log2",       "Max",        "Min",      "Pow",      "Round",
                        "Round",    "Round",    "RSqrt",      "Saturate",   "Sign",     "Sin",      "Sinh",
                        "SmoothStep", "Sqrt",   "Step",       "Tan",        "Tanh",     "ToRadians", "ToDegrees",
                        "Truncate", "Truncate", "Truncate",   "ApproximatelyEqual"}));
    struct Expected {
        const Type* type;
        size_t count;
    };
    // The cast is needed to print the name, which the table's plain Type pointer doesn't offer.
    for (const Expected& e : {Expected{core.Integer3Type, 8}, {core.BooleanType, 2}, {core.Boolean4Type, 2}})
        EXPECT_EQ(FunctionsOf(e.type).size(), e.count) << static_cast<const BoundType*>(e.type)->Name.Data();
    // Index 0 is the overload with one t for each component; index 1 takes a single Real for both.
    std::vector<const Function*> lerps = FunctionsOf(core.Real2Type, "Lerp");
    ASSERT_EQ(lerps.size(), 2u) << "the vectors also take a single Real t";
    EXPECT_EQ(lerps[1]->FunctionType->GetSignatureText(), String("(start : Real2, end : Real2, t : Real) : Real2"));
    EXPECT_EQ(FunctionsOf(core.Real3Type, "ApproximatelyEqual")[0]->FunctionType->GetSignatureText(),
              String("(p0 : Real3, p1 : Real3, epsilon : Real) : Boolean3"));
    // Index 2 is the longest overload. Places and base remain single Integers even when the value
    // is a vector.
    EXPECT_EQ(FunctionsOf(core.Real4Type, "Round")[2]->FunctionType->GetSignatureText(),
              String("(value : Real4, places : Integer, base : Integer) : Real4"));
    // The reductions fold the components into one Boolean, not into a Boolean2.
    EXPECT_EQ(FunctionsOf(core.Integer2Type, "AllNonZero")[0]->FunctionType->Return, core.BooleanType);
}

// Descriptions are built from up to three parts in a fixed order: the base sentence, the note on
// places for overloads that have them, and the component-wise suffix for vectors. Scalars must not
// carry the suffix.
TEST_F(MathFunctionsTest, VectorOverloadsSayTheyWorkComponentWise) {
    const std::string suffix = " Performed component-wise.";
    const std::string abs = "Returns the absolute value of value.";
    EXPECT_EQ(FunctionsOf(core.RealType, "Abs")[0]->Description.Data(), abs);
    EXPECT_EQ(FunctionsOf(core.Real3Type, "Abs")[0]->Description.Data(), abs + suffix);
    EXPECT_EQ(FunctionsOf(core.Integer2Type, "Abs")[0]->Description.Data(), abs + suffix);
    const std::string ceil = "Rounds value upward.";
    const std::string place =
        " The place represents where in the number we want to perform rounding (0 is the 1s place, 1 is the 10s "
        "place, -1 is the tenths place, etc).";
    std::vector<const Function*> ceils = FunctionsOf(core.RealType, "Ceil");
    EXPECT_EQ(ceils[0]->Description.Data(), ceil);
    EXPECT_EQ(ceils[2]->Description.Data(), ceil + place);
    // Index 1 is the overload with places but no base, so both additions appear, with the suffix
    // last.
    EXPECT_EQ(FunctionsOf(core.Real2Type, "Ceil")[1]->Description.Data(), ceil + place + suffix);
    // An overload without a description stays empty, even for a vector; the suffix isn't added on
    // its own.
    EXPECT_EQ(FunctionsOf(core.Real2Type, "ApproximatelyEqual")[0]->Description, String());
}

}  // namespace
}  // namespace Mivra
