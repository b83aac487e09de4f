/*
 * Checks the script random generator against fixed numbers and against Reference, a plain C++ copy
 * of its formulas. A test makes a generator through a script constructor, calls members by name,
 * and either compares the results or reads the native object behind the handle. Since each draw
 * advances the state, the reference has to draw in the same order and number as the bound member,
 * and comparing the two states at the end exposes a draw too many or too few. Other tests cover
 * bounds, unseeded construction and the list of bound members.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "../CoreCall.hpp"
#include "script/library/core/Binding.hpp"
#include "script/library/random/Random.hpp"
#include "script/types/Property.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// The generator as the formulas define it, drawn step by step beside the bound one.
struct Reference {
    // Unsigned, so that the multiplication in Draw wraps modulo 2^32 instead of overflowing.
    uint32_t state;

    // Advances the state and returns its bits 16 to 30, a number from 0 to 32767. From state 0 the
    // next state is 2531011, and 2531011 >> 16 is 38, the first draw the seed test expects.
    uint32_t Draw() {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    }
    // Both ends can occur: a draw of 0 gives 0, and 32767 rounds to exactly 1.0f.
    float Unit() { return static_cast<float>(Draw()) * (1.0f / 32767.0f); }
    float Signed() { return Unit() * 2.0f - 1.0f; }
    // Two draws as one 31-bit number, the first one high.
    uint32_t Combined() {
        // The first draw is stored in its own statement because C++ does not fix the order in
        // which the operands of + are evaluated. Each draw has 15 bits, so bit 15 of the result
        // stays clear and the largest value is 0x7FFF7FFF.
        uint32_t high = Draw();
        return high * 65536 + Draw();
    }
};

// Stricter than ==, since it tells 0.0f from -0.0f. It lets the tests demand the same rounding at
// each step, not just a close result.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

class RandomTest : public testing::Test {
protected:
    // A generator made by a script, through the constructor of the seed (the first one).
    Handle NewRandom(int32_t seed) {
        // The object is allocated first and then constructed by an explicit call. Index 0 has to
        // be the constructor with the seed, an order the last test of this class checks.
        Handle handle = state.AllocateHeapObject(type, report, 0);
        Invoke(state, report, *type->Constructors[0], &handle, seed);
        return handle;
    }

    Handle NewUnseededRandom() { return state.AllocateDefaultConstructedHeapObject(type, report, 0); }

    // Gives the native object itself, so tests can read Seed and State and even overwrite State
    // between calls.
    static Random& Object(const Handle& handle) { return *static_cast<Random*>(handle.Dereference()); }

    // Calls the member of the parameter types of the arguments.
    template <typename Result, typename... Arguments>
    Result Member(const Handle& random, const char* name, Arguments... arguments) {
        // The overload follows from the deduced C++ types, so literals must be written with care:
        // Variance with 10.0f and 2.5f reaches the Real version, with 10 and 0 the Integer one.
        Function* function = FindOverload(type, name, {Binding::ScriptTypeOf<Arguments>()...});
        return Invoke<Result>(state, report, function, &random, arguments...);
    }

    BoundType* type = TypeId<Random>();
    ExecutableState state;
    ExceptionReport report;
};

TEST_F(RandomTest, TheSeedZeroGivesTheGeneratorsFirstDraws) {
    Handle random = NewRandom(0);
    EXPECT_EQ(Member<int32_t>(random, "[GetSeed]"), 0);
    std::vector<int32_t> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(Member<int32_t>(random, "Integer"));
    EXPECT_EQ(draws, (std::vector<int32_t>{38, 7719, 21238, 2437, 8855, 11797}));
    EXPECT_EQ(Member<int32_t>(random, "[GetSeed]"), 0) << "drawing leaves the seed";
    EXPECT_EQ(Random::LastRandomState, Object(random).State);
    EXPECT_FALSE(report.HasPendingException());
}

TEST_F(RandomTest, RangesScaleTheDrawsAsSpecifiedInSinglePrecision) {
    Handle reals = NewRandom(12345);
    // With seed 12345 the next state is 2644521496. Shifted by 16 that is 40352, its low 15 bits
    // are 7584, and 7584 / 32767 is the first expected value 0.23145.
    for (float expected : {0.23145237565040588f, 0.5848566889762878f, 0.7872249484062195f, 0.6752220392227173f})
        EXPECT_TRUE(SameBits(Member<float>(reals, "Real"), expected));
    Handle ranges = NewRandom(99);
    // Seed 99 draws 361 first, so the result is 361 / 32767 * 2 + 2, about 2.02203.
    for (float expected : {2.0220344066619873f, 3.4181952476501465f, 3.240211009979248f})
        EXPECT_TRUE(SameBits(Member<float>(ranges, "Range", 2.0f, 4.0f), expected));
    Handle integers = NewRandom(7);
    // An integer range uses up two draws. Seed 7 gives 61 and 17422, combined 61 * 65536 + 17422 =
    // 4015118, and modulo the 21 possible values that leaves 2, hence -10 + 2 = -8.
    for (int32_t expected : {-8, 3, 7, 2}) EXPECT_EQ(Member<int32_t>(integers, "RangeInclusiveMax", -10, 10), expected);
    Handle dice = NewRandom(7);
    // The rolls fit one draw each: 61 modulo 6 is 1, plus 1 gives 2, and 17422 modulo 6 is 4,
    // which gives 5.
    for (int32_t expected : {2, 5, 6, 3, 6, 1}) EXPECT_EQ(Member<int32_t>(dice, "DieRoll", 6), expected);
}

TEST_F(RandomTest, EqualSeedsRepeatTheirResultsAndReseedingRestarts) {
    // Mixes members that take a fixed number of draws with ones that may reject and redraw, so a
    // single draw out of step shifts everything after it. The integers stay below 1000 and convert
    // to float exactly.
    auto results = [this](const Handle& random) {
        std::vector<float> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(static_cast<float>(Member<int32_t>(random, "RangeExclusiveMax", 3, 1000)));
            values.push_back(Member<float>(random, "BellCurve"));
            Real3 unit = Member<Real3>(random, "UnitReal3");
            values.insert(values.end(), {unit.X, unit.Y, unit.Z});
            Quaternion rotation = Member<Quaternion>(random, "Rotation");
            values.insert(values.end(), {rotation.X, rotation.W});
        }
        return values;
    };
    Handle first = NewRandom(42);
    Handle second = NewRandom(42);
    std::vector<float> expected = results(first);
    EXPECT_EQ(results(second), expected);
    Member<void>(first, "[SetSeed]", 42);
    EXPECT_EQ(Object(first).State, 42u);
    EXPECT_EQ(results(first), expected);
}

TEST_F(RandomTest, InvalidRangesGiveAFixedValueWithoutDrawing) {
    // The draw count is part of the contract. The exclusive range 5 to 5 is empty and returns 5
    // without drawing, while the inclusive one holds a single value and still takes two draws. An
    // integer Variance of 0 likewise draws twice, a negative one not at all.
    struct Case {
        const char* name;
        std::vector<int32_t> arguments;
        int32_t expected;
        int draws;
    };
    const Case cases[] = {
        {"RangeExclusiveMax", {5, 5}, 5, 0}, {"RangeExclusiveMax", {6, 5}, 6, 0},
        {"RangeInclusiveMax", {5, 5}, 5, 2}, {"RangeInclusiveMax", {6, 5}, 6, 0},
        {"DieRoll", {0}, 0, 0},              {"DieRoll", {-3}, 1, 0},
        {"Variance", {10, 0}, 10, 2},        {"Variance", {10, -1}, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << testing::PrintToString(c.arguments));
        Handle random = NewRandom(2024);
        Reference reference{2024};
        for (int i = 0; i < c.draws; ++i) reference.Draw();
        // Member fixes its number of arguments at compile time, so the length of the row has to
        // choose between two calls.
        int32_t result = c.arguments.size() == 1 ? Member<int32_t>(random, c.name, c.arguments[0])
                                                 : Member<int32_t>(random, c.name, c.arguments[0], c.arguments[1]);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(Object(random).State, reference.state);
    }
}

TEST_F(RandomTest, ARangeOfEveryIntegerTakesTheCombinedDrawAsItIs) {
    Handle random = NewRandom(5);
    Reference reference{5};
    // The number of values in this range is 2^32, which wraps to 0 in 32 bits and cannot serve as
    // a divisor. The combined draw is added to the lower bound instead, and as it stays below 2^31
    // the result is always negative.
    EXPECT_EQ(Member<int32_t>(random, "RangeInclusiveMax", INT_MIN, INT_MAX),
              static_cast<int32_t>(0x80000000u + reference.Combined()));
}

TEST_F(RandomTest, ShapedDrawsFollowTheirFormulas) {
    constexpr float TwoPi = 6.2831855f;
    constexpr float Pi = 3.1415927f;
    constexpr float Third = 0.33333334f;
    // One generator and one reference run through all the shapes below, so the order of the blocks
    // matters: each starts from the state the previous one left.
    for (int32_t seed : {1, 77, 4096, -123456}) {
        Handle random = NewRandom(seed);
        Reference r{static_cast<uint32_t>(seed)};
        SCOPED_TRACE(seed);

        EXPECT_EQ(Member<bool>(random, "Boolean"), r.Combined() % 2 == 1);
        EXPECT_EQ(Member<bool>(random, "CoinFlip"), r.Combined() % 2 == 1);
        EXPECT_EQ(Member<bool>(random, "Probability", 0.3f), 0.3f > r.Unit());
        EXPECT_TRUE(SameBits(Member<float>(random, "Variance", 10.0f, 2.5f), (r.Unit() - 0.5f) * 5.0f + 10.0f));

        float angle = r.Unit() * TwoPi;
        Real2 unit2 = Member<Real2>(random, "UnitReal2");
        EXPECT_TRUE(SameBits(unit2.X, std::cos(angle)) && SameBits(unit2.Y, std::sin(angle)));

        // The bounds apply before the cube root is taken, so 1 to 8 means lengths from 1 to 2, and
        // 8 to 27 below means 2 to 3. The length is drawn before the angle.
        float length2 = std::pow(r.Unit() * (8.0f - 1.0f) + 1.0f, Third);
        angle = r.Unit() * TwoPi;
        Real2 bounded2 = Member<Real2>(random, "Real2", 1.0f, 8.0f);
        EXPECT_TRUE(SameBits(bounded2.X, std::cos(angle) * length2) && SameBits(bounded2.Y, std::sin(angle) * length2));

        float length3 = std::pow(r.Unit() * (27.0f - 8.0f) + 8.0f, Third);
        // The height is drawn first and the angle second, and h is the radius of the circle at
        // that height. The later division by the length removes rounding error, and must be
        // repeated here for the bits to match.
        float z = r.Unit() * 2.0f - 1.0f;
        angle = r.Unit() * TwoPi - Pi;
        float h = std::sqrt(1.0f - z * z);
        float x = std::cos(angle) * h;
        float y = std::sin(angle) * h;
        float scale = 1.0f / std::sqrt(x * x + y * y + z * z);
        Real3 bounded3 = Member<Real3>(random, "Real3", 8.0f, 27.0f);
        EXPECT_TRUE(SameBits(bounded3.X, x * scale * length3) && SameBits(bounded3.Y, y * scale * length3) &&
                    SameBits(bounded3.Z, z * scale * length3));

        // All four numbers are drawn before any pair is tested. Each pair is then redrawn until it
        // lies in the unit circle, the first pair completely before the second.
        float m = r.Signed(), l = r.Signed(), u = r.Signed(), t = r.Signed();
        while (l * l + m * m > 1.0f) m = r.Signed(), l = r.Signed();
        while (t * t + u * u > 1.0f) u = r.Signed(), t = r.Signed();
        float s = l * l + m * m, q = t * t + u * u;
        // Dividing by d makes the result a unit quaternion: the squares of X and Y add up to a /
        // d, those of Z and W to b / d, and a + b is d.
        float a = -2.0f * std::log(s), b = -2.0f * std::log(q), d = a + b;
        float k1 = std::sqrt(a / (d * s)), k2 = std::sqrt(b / (d * q));
        Quaternion rotation = Member<Quaternion>(random, "Quaternion");
        EXPECT_TRUE(SameBits(rotation.X, m * k1) && SameBits(rotation.Y, l * k1) && SameBits(rotation.Z, u * k2) &&
                    SameBits(rotation.W, t * k2));

        float g;
        do {
            float v = (r.Unit() - 0.5f) * 2.0f;
            float w = (r.Unit() - 0.5f) * 2.0f;
            float sum = w * w + v * v;
            // A sum of 0 has no logarithm and would also divide by zero. The continue jumps to the
            // loop condition, which is true, so a new pair is drawn.
            if (sum >= 1.0f || sum == 0.0f) continue;
            g = std::sqrt(-2.0f * std::log(sum) / sum) * v * 2.0f;
            // Values beyond 3 are redrawn, not clipped. The factor 4 / 3 in the check below then
            // keeps the result within 4 of the centre 5, that is from 1 to 9.
            if (g >= -3.0f && g <= 3.0f) break;
        } while (true);
        EXPECT_TRUE(SameBits(Member<float>(random, "BellCurve", 5.0f, 4.0f, 2.0f), 4.0f * Third * g + 5.0f));
        EXPECT_EQ(Object(random).State, r.state);
    }
}

TEST_F(RandomTest, DrawsKeepTheirBounds) {
    // The fixed seed makes all 2000 rounds repeatable, so the demand that each die face turns up
    // cannot fail by chance.
    Handle random = NewRandom(31337);
    std::set<int32_t> faces;
    for (int i = 0; i < 2000; ++i) {
        Real2 unit2 = Member<Real2>(random, "UnitReal2");
        EXPECT_NEAR(std::hypot(unit2.X, unit2.Y), 1.0f, 1e-6f);
        Real3 unit3 = Member<Real3>(random, "UnitReal3");
        EXPECT_NEAR(std::sqrt(unit3.X * unit3.X + unit3.Y * unit3.Y + unit3.Z * unit3.Z), 1.0f, 1e-6f);
        Quaternion rotation = Member<Quaternion>(random, "Rotation");
        EXPECT_NEAR(std::sqrt(rotation.X * rotation.X + rotation.Y * rotation.Y + rotation.Z * rotation.Z +
                              rotation.W * rotation.W),
                    1.0f, 1e-5f);
        float bell = Member<float>(random, "BellCurve");
        EXPECT_TRUE(bell >= 0.0f && bell <= 1.0f) << bell;
        float around = Member<float>(random, "BellCurve", -2.0f, 3.0f);
        EXPECT_TRUE(around >= -5.0f && around <= 1.0f) << around;
        faces.insert(Member<int32_t>(random, "DieRoll", 6));
        EXPECT_FALSE(Member<bool>(random, "Probability", 0.0f));
    }
    EXPECT_EQ(faces, (std::set<int32_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(RandomTest, ProbabilityOneFailsOnlyOnTheLargestDraw) {
    // The state after which the next draw is 32767: (state >> 16) & 0x7FFF of the next state.
    Handle random = NewRandom(0);
    // A state whose next draw is the maximum is found by trial: the candidate is used as the state
    // itself, and a fresh reference draws once from it.
    for (int32_t seed = 0; seed < 200000; ++seed) {
        Reference reference{static_cast<uint32_t>(seed)};
        if (reference.Draw() != 32767) continue;
        Object(random).State = static_cast<uint32_t>(seed);
        // The largest draw scales to exactly 1.0f, and the strict comparison 1.0f > 1.0f is false.
        // The draw after it is smaller, so the second call succeeds.
        EXPECT_FALSE(Member<bool>(random, "Probability", 1.0f));
        EXPECT_TRUE(Member<bool>(random, "Probability", 1.0f));
        return;
    }
    FAIL() << "no seed below 200000 draws 32767 first";
}

TEST_F(RandomTest, AStandardDeviationTooLargeForAnyCandidateStillEnds) {
    Handle random = NewRandom(3);
    // With so large a deviation practically no candidate falls within 3, so redrawing without a
    // limit would hardly end. The accepted results are the two ends of the range, 0 + 1 and 0 - 1.
    float result = Member<float>(random, "BellCurve", 0.0f, 1.0f, 1e30f);
    EXPECT_TRUE(result == 1.0f || result == -1.0f) << result;
}

TEST_F(RandomTest, AnUnseededGeneratorMixesTheClockWithTheLastDraw) {
    Handle first = NewUnseededRandom();
    EXPECT_EQ(Object(first).Seed, Object(first).State);
    EXPECT_EQ(Random::LastRandomState, Object(first).State);
    Handle second = NewUnseededRandom();
    EXPECT_NE(Object(second).Seed, Object(first).Seed) << "two generators of one clock tick still differ";
    // Constructing the second generator has moved LastRandomState on, and it is shared by all
    // generators, so this draw must bring it back to the first one's state.
    Member<int32_t>(first, "Integer");
    EXPECT_EQ(Random::LastRandomState, Object(first).State) << "every draw is remembered";
}

TEST_F(RandomTest, MembersAreBoundInOrderWithTheirParameterNames) {
    std::vector<std::string> members;
    // Constructors come before the functions in the expected list, each group in binding order.
    for (Function* function : type->Constructors) members.push_back(function->ToString().Data());
    for (Function* function : type->AllFunctions) members.push_back(function->ToString().Data());
    const std::vector<std::string> expected = {
        "[Constructor](Integer)",
        "[Constructor]()",
        "[GetSeed]() : Integer",
        "[SetSeed](value : Integer)",
        "[Static] [GetMaxInteger]() : Integer",
        "Boolean() : Boolean",
        "Integer() : Integer",
        "Real() : Real",
        "UnitReal2() : Real2",
        "Real2(minLength : Real, maxLength : Real) : Real2",
        "UnitReal3() : Real3",
        "Real3(minLength : Real, maxLength : Real) : Real3",
        "Quaternion() : Quaternion",
        "RangeInclusiveMax(min : Integer, max : Integer) : Integer",
        "RangeExclusiveMax(min : Integer, max : Integer) : Integer",
        "Range(min : Real, max : Real) : Real",
        "Variance(baseValue : Integer, variance : Integer) : Integer",
        "Variance(baseValue : Real, variance : Real) : Real",
        "DieRoll(Integer) : Integer",
        "Probability(probabilityOfTrue : Real) : Boolean",
        "CoinFlip() : Boolean",
        "Rotation() : Quaternion",
        "BellCurve() : Real",
        "BellCurve(center : Real, range : Real) : Real",
        "BellCurve(center : Real, range : Real, standardDeviation : Real) : Real",
    };
    EXPECT_EQ(members, expected);
    EXPECT_NE(type->Destructor, nullptr);
    EXPECT_EQ(FindOverload(type, "Boolean", 0)->BoundFunction, FindOverload(type, "CoinFlip", 0)->BoundFunction)
        << "two names of one native share its thunk";
    Property* maxInteger = type->GetStaticGetterSetter(String("MaxInteger"));
    ASSERT_NE(maxInteger, nullptr);
    // Without a setter the property is read-only. Its value is the largest single draw, 32767, and
    // not the largest Integer.
    EXPECT_EQ(maxInteger->Set, nullptr);
    EXPECT_EQ(Invoke<int32_t>(state, report, maxInteger->Get, nullptr), 32767);
}

}  // namespace
}  // namespace Mivra
