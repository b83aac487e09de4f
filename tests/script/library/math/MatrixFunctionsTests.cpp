/*
 * Checks the matrix functions of the Core library's Math type: products, determinants, inverses,
 * transposes, and the transforms of points and directions. Products of each shape are compared
 * byte for byte with Reference, a plain triple loop over operands generated by Sample. The other
 * results are compared as printed text, as exact floats or within Tolerance, using small matrices
 * that can be worked out by hand. A last test walks the registered functions and fixes their
 * count, order and parameter names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "MathCall.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// Meant for results that went through a division or a chain of rounded steps. The product test
// doesn't use it, as it compares bits.
constexpr float Tolerance = 1e-5f;

// Holds the operand generator, the reference product and the comparison helpers. Matrices are flat
// vectors in row order, so element (i, j) of a matrix with n columns is at i * n + j.
class MatrixFunctionsTest : public MathCallTest {
protected:
    // A value of the named type whose elements are the bytes of the values.
    template <typename Element>
    static Argument Elements(const char* typeName, const std::vector<Element>& values) {
        // Unlike ValueOf, this sizes the bytes by the values and not by the type. Callers must
        // give exactly as many elements as the type has, because Run copies all these bytes into
        // the argument slot.
        std::vector<unsigned char> bytes(values.size() * sizeof(Element));
        std::memcpy(bytes.data(), values.data(), bytes.size());
        return {CoreType(typeName), bytes};
    }

    // The element values of the type's kind: Reals with fractions, Integers large enough to wrap.
    template <typename Element>
    static std::vector<Element> Sample(uint32_t count, uint32_t seed) {
        std::vector<Element> values;
        for (uint32_t i = 0; i < count; ++i) {
            // Unsigned arithmetic wraps by definition, so the same count and seed give the same
            // values on each run.
            uint32_t mixed = (i + 1) * 2654435761u ^ seed * 40503u;
            // Reals land on multiples of 1/64 from -15.625 to 15.625: a remainder of 0 gives -1000
            // / 64 and 2000 gives 1000 / 64. A sum of four products is then at most 4,000,000 /
            // 4096, which a float holds exactly, so the bitwise comparison isn't disturbed by
            // rounding. Integers keep all 32 bits, which makes their products overflow.
            if constexpr (std::is_same_v<Element, float>)
                values.push_back(static_cast<float>(static_cast<int32_t>(mixed % 2001) - 1000) / 64.0f);
            else
                values.push_back(static_cast<int32_t>(mixed));
        }
        return values;
    }

    // The product as a plain loop: each result element accumulated from zero, k in order.
    template <typename Element>
    static std::vector<Element> Reference(const std::vector<Element>& left, const std::vector<Element>& right,
                                          uint32_t rows, uint32_t inner, uint32_t columns) {
        std::vector<Element> product(rows * columns);
        for (uint32_t i = 0; i < rows; ++i)
            for (uint32_t j = 0; j < columns; ++j) {
                // Starting from +0 matters for the bit comparison: a product of -0 added to +0
                // gives +0, so a zero element has no sign bit.
                Element sum{};
                for (uint32_t k = 0; k < inner; ++k) {
                    // Integer products are formed as uint32_t because signed overflow is undefined
                    // in C++, while unsigned arithmetic wraps modulo 2^32 and leaves the same low
                    // 32 bits.
                    if constexpr (std::is_same_v<Element, float>)
                        sum = left[i * inner + k] * right[k * columns + j] + sum;
                    else
                        sum = static_cast<int32_t>(static_cast<uint32_t>(sum) +
                                                   static_cast<uint32_t>(left[i * inner + k]) *
                                                       static_cast<uint32_t>(right[k * columns + j]));
                }
                product[i * columns + j] = sum;
            }
        return product;
    }

    // Runs the 9 left shapes against 4 right operands each, which makes 36 products per kind. With
    // c = 1 the right operand is a vector and the result has a components.
    template <typename Element>
    void CheckProducts(const char* kind, const char* vectorName) {
        for (uint32_t a = 2; a <= 4; ++a)
            for (uint32_t b = 2; b <= 4; ++b) {
                std::string leftName = kind + std::to_string(a) + "x" + std::to_string(b);
                auto left = Sample<Element>(a * b, a * 10 + b);
                for (uint32_t c = 1; c <= 4; ++c) {
                    // c = 1 multiplies by a vector of b components.
                    std::string rightName =
                        c == 1 ? vectorName + std::to_string(b) : kind + std::to_string(b) + "x" + std::to_string(c);
                    // The two seeds of a product never coincide, since 10a is 20, 30 or 40 and 7c
                    // is 7, 14, 21 or 28. The operands thus come from different sequences.
                    auto right = Sample<Element>(b * c, c * 7 + b);
                    Outcome outcome =
                        Math("Multiply", {Elements(leftName.c_str(), left), Elements(rightName.c_str(), right)});
                    std::vector<Element> expected = Reference(left, right, a, b, c);
                    // The sizes must agree before memcmp reads that many bytes from both buffers.
                    // A mismatch returns from this helper only, so the test still goes on to the
                    // next kind.
                    ASSERT_EQ(outcome.result.size(), expected.size() * sizeof(Element))
                        << leftName << " by " << rightName;
                    // Stricter than comparing floats with ==, which would treat 0 and -0 as equal.
                    EXPECT_EQ(std::memcmp(outcome.result.data(), expected.data(), outcome.result.size()), 0)
                        << leftName << " by " << rightName << ": " << outcome.text;
                }
            }
    }

    // A call that raised leaves an empty result, so the size check in ExpectNear fails as well.
    std::vector<float> Reals(const char* function, const std::vector<Argument>& arguments) {
        Outcome outcome = Math(function, arguments);
        EXPECT_FALSE(outcome.raised) << outcome.message;
        return outcome.Reals();
    }

    static void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected, const char* what) {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], Tolerance) << what << " " << i;
    }
};

TEST_F(MatrixFunctionsTest, ProductsOfEveryShapeMatchAPlainLoopBitForBit) {
    CheckProducts<float>("Real", "Real");
    CheckProducts<int32_t>("Integer", "Integer");
    // An Integer2x3 by an Integer3x4 leaves 2 rows of 4 columns at 4 bytes each, so 32 bytes.
    EXPECT_EQ(Math("Multiply", {Elements<int32_t>("Integer2x3", std::vector<int32_t>(6)),
                                Elements<int32_t>("Integer3x4", std::vector<int32_t>(12))})
                  .result.size(),
              2u * 4 * 4)
        << "an Integer2x4";
    // Looks the overload up directly because Math would report a failure when there is none.
    EXPECT_EQ(FindOverloadFor(core.MathType, "Multiply",
                              {ValueOf<uint8_t>("Boolean2x3", {}), ValueOf<uint8_t>("Boolean3x4", {})}),
              nullptr)
        << "Boolean matrices have no product";
}

// The 2x2 case by hand: 1 * 4 - 2 * 3 = -2, and the inverse is (4, -2, -3, 1) divided by -2. The
// 3x3 determinant is -24 + 40 - 15 = 1, so its inverse consists of whole numbers.
TEST_F(MatrixFunctionsTest, DeterminantsAndInverses) {
    EXPECT_EQ(Math("Determinant", {ValueOf<float>("Real2x2", {1, 2, 3, 4})}).text, "-2");
    EXPECT_EQ(Math("Invert", {ValueOf<float>("Real2x2", {1, 2, 3, 4})}).text, "[(-2, 1), (1.5, -0.5)]");
    EXPECT_EQ(Math("Determinant", {ValueOf<float>("Real3x3", {1, 2, 3, 0, 1, 4, 5, 6, 0})}).text, "1");
    EXPECT_EQ(Math("Invert", {ValueOf<float>("Real3x3", {1, 2, 3, 0, 1, 4, 5, 6, 0})}).text,
              "[(-24, 18, 5), (20, -15, -4), (-5, 4, 1)]");
    const std::vector<float> m4 = {2, 0, 1, 3, 1, 3, 2, 0, 1, 1, 1, 4, 0, 2, 5, 1};
    EXPECT_EQ(Math("Determinant", {Elements("Real4x4", m4)}).As<float>(), -72.0f);
    std::vector<float> inverse = Reals("Invert", {Elements("Real4x4", m4)});
    // Division by -72 leaves rounded elements, so the product is only near the identity.
    ExpectNear(Reals("Multiply", {Elements("Real4x4", m4), Elements("Real4x4", inverse)}),
               {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "M times its inverse");
    // A singular matrix doesn't raise; dividing by its zero determinant leaves infinities or NaN
    // in the elements.
    Outcome singular = Math("Invert", {ValueOf<float>("Real3x3", {0, 0, 0, 0, 0, 0, 0, 0, 0})});
    EXPECT_FALSE(singular.raised);
    for (float element : singular.Reals()) EXPECT_FALSE(std::isfinite(element));
}

TEST_F(MatrixFunctionsTest, TransposeSwapsRowsAndColumnsOfEveryKind) {
    Outcome real = Math("Transpose", {ValueOf<float>("Real2x3", {1, 2, 3, 4, 5, 6})});
    EXPECT_EQ(real.text, "[(1, 4), (2, 5), (3, 6)]");
    // The result type must swap its dimensions too, so it is looked up as a type of its own.
    EXPECT_EQ(FindOverloadFor(core.MathType, "Transpose", {ValueOf<float>("Real2x3", {})})->FunctionType->Return,
              CoreType("Real3x2"));
    EXPECT_EQ(Math("Transpose", {ValueOf<uint8_t>("Boolean4x2", {1, 0, 0, 0, 0, 1, 1, 1})}).text,
              "[(true, false, false, true), (false, false, true, true)]");
    EXPECT_EQ(Math("Transpose", {ValueOf<int32_t>("Integer2x2", {1, 2, 3, 4})}).text, "[(1, 3), (2, 4)]");
}

TEST_F(MatrixFunctionsTest, PointsAreDividedByTheirLastCoordinateAndDirectionsIgnoreTranslation) {
    // Vectors are columns, so the offsets 5, 6 and 7 stand at the end of the first three rows. A
    // point gets an added coordinate of 1 and picks them up, giving (6, 8, 10); a direction
    // doesn't.
    const std::vector<float> translation = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1};
    ExpectNear(Reals("MultiplyPoint", {Elements("Real4x4", translation), Arg(Real3{1, 2, 3})}), {6, 8, 10},
               "translated");
    ExpectNear(Reals("MultiplyNormal", {Elements("Real4x4", translation), Arg(Real3{1, 2, 3})}), {1, 2, 3},
               "not translated");
    // The last row copies z into the divisor, so (4, 6, 2) is divided by 2.
    const std::vector<float> perspective = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    ExpectNear(Reals("MultiplyPoint", {Elements("Real4x4", perspective), Arg(Real3{4, 6, 2})}), {2, 3, 1},
               "divided by z");
    // (m00 p + m01) / (m10 p + m11).
    ExpectNear(Reals("MultiplyPoint", {ValueOf<float>("Real2x2", {3, 1, 2, 4}), Arg(2.0f)}), {0.875f}, "a Real point");
    // Only the upper left 2x2 part may take part: the nines would show up in the result if the
    // last row or column were used.
    ExpectNear(Reals("MultiplyNormal", {ValueOf<float>("Real3x3", {0, -1, 9, 1, 0, 9, 9, 9, 9}), Arg(Real2{1, 0})}),
               {0, 1}, "the quarter turn only");
    ExpectNear(Reals("Multiply", {ValueOf<float>("Real3x3", {1, 2, 3, 4, 5, 6, 7, 8, 9}), Arg(Real3{1, 0, -1})}),
               {-2, -2, -2}, "the column product");
}

TEST_F(MatrixFunctionsTest, TheFunctionsAreRegisteredInOrderWithoutDescriptions) {
    std::vector<std::string> order;
    size_t multiplies = 0;
    for (const Function* function : core.MathType->AllFunctions) {
        std::string name = function->Name.Data();
        // Quaternions have a Multiply of their own, which would upset the count below.
        if (name == "Multiply" && function->FunctionType->Parameters[0]->ParameterType != core.QuaternionType) {
            ++multiplies;
            EXPECT_EQ(function->FunctionType->Parameters[0]->Name, String("by"));
            EXPECT_EQ(function->FunctionType->Parameters[1]->Name, String("the"));
        }
        for (const char* matrixFunction : {"Determinant", "Invert", "Transpose", "MultiplyPoint", "MultiplyNormal"})
            if (name == matrixFunction && function->FunctionType->Parameters[0]->ParameterType != core.QuaternionType) {
                // Runs of the same name collapse to one entry, so the list shows groups of
                // overloads and not single functions. MultiplyPoint and MultiplyNormal come back
                // three times because they are registered in turns.
                if (order.empty() || order.back() != name) order.push_back(name);
                EXPECT_EQ(function->Description, String()) << name;
            }
    }
    // Two kinds, Real and Integer, with 9 left shapes and 4 right operands each: 72 overloads.
    EXPECT_EQ(multiplies, 2u * 9 * 4);
    EXPECT_EQ(order, (std::vector<std::string>{"Determinant", "Invert", "Transpose", "MultiplyPoint", "MultiplyNormal",
                                               "MultiplyPoint", "MultiplyNormal", "MultiplyPoint", "MultiplyNormal"}));
}

}  // namespace
}  // namespace Mivra
