/*
 * Writes values of many types into script builder objects and compares the accumulated text with
 * the exact characters expected. Members are called by name through On, which gives a result back
 * as text: strings stand in single quotes with control bytes escaped, so a line feed reads \x0A.
 * Writes add up in call order, and reading the text in between does not reset it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "../CoreCall.hpp"
#include "../MemberCalls.hpp"
#include "script/library/values/VectorTypes.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {
namespace {

using namespace MemberTesting;

class StringBuilderTest : public testing::Test, public MemberCalls {
protected:
    // Each call allocates another object, so one case's text cannot leak into the next.
    Handle NewBuilder() { return state.AllocateDefaultConstructedHeapObject(TypeId<Vorn::StringBuilder>(), *report, 0); }

    Any Text(const std::string& text) { return StringAny(MakeString(text), state); }
};

TEST_F(StringBuilderTest, WritesTheTextsOfValuesAndLineFeeds) {
    Handle builder = NewBuilder();
    EXPECT_EQ(On(builder, "ToString"), "''");
    On(builder, "Write", {AnyOf(int32_t{5}, TypeId<int32_t>())});
    On(builder, "WriteLine", {Text("ab")});
    // Without an argument WriteLine appends the line feed alone, so the text now ends in two of
    // them.
    On(builder, "WriteLine");
    EXPECT_EQ(On(builder, "ToString"), "'5ab\\x0A\\x0A'");
    EXPECT_EQ(On(builder, "ToString"), "'5ab\\x0A\\x0A'") << "ToString leaves the builder as it was";
    On(builder, "Write", {Any()});
    On(builder, "Write", {AnyOf(true, TypeId<bool>())});
    On(builder, "Write", {AnyOf(1.5f, TypeId<float>())});
    EXPECT_EQ(On(builder, "ToString"), "'5ab\\x0A\\x0A<empty>true1.5'");
}

// Write formats the common values straight into the builder; each text must stay the one the
// value's ToString gives, which the rare values still go through.
TEST_F(StringBuilderTest, WriteGivesEveryValueTheTextOfItsToString) {
    // A bool whose byte is neither 0 nor 1 must still be written as true.
    const uint8_t booleanByte = 2;
    struct Case {
        Any value;
        const char* text;
    };
    const Case cases[] = {
        {Any(), "<empty>"},
        {Text(""), ""},
        {Text(std::string("a\0b", 3)), "a\\x00b"},
        {AnyOf(Handle(), TypeId<Vorn::String>()), "(null) String"},
        {AnyOf(std::numeric_limits<int32_t>::min(), TypeId<int32_t>()), "-2147483648"},
        {AnyOf(int32_t{0}, TypeId<int32_t>()), "0"},
        {AnyOf(123456789.0f, TypeId<float>()), "1.23457e+08"},
        {AnyOf(-1.17549435e-38f, TypeId<float>()), "-1.17549e-38"},
        {AnyOf(-0.0f, TypeId<float>()), "-0"},
        {AnyOf(std::numeric_limits<float>::infinity(), TypeId<float>()), "inf"},
        {AnyOf(std::nanf(""), TypeId<float>()), "nan"},
        {AnyOf(false, TypeId<bool>()), "false"},
        {AnyOf(booleanByte, TypeId<bool>()), "true"},
        {AnyOf(int64_t{-5000000000}, TypeId<int64_t>()), "-5000000000"},
        {AnyOf(Integer2{1, -2}, TypeId<Integer2>()), "(1, -2)"},
    };
    for (const Case& one : cases) {
        Handle builder = NewBuilder();
        On(builder, "Write", {one.value});
        // The case texts are already escaped: the zero byte of the third case is spelled \x00, so
        // building a std::string from the pointer does not cut it short.
        std::string expected = "'" + std::string(one.text) + "'";
        EXPECT_EQ(On(builder, "ToString"), expected);
        EXPECT_EQ(Quoted(one.value.ToString()), expected);
    }
}

TEST_F(StringBuilderTest, OneLongWriteEqualsManySmallOnes) {
    std::string text;
    for (int i = 0; i < 1300; ++i) text += static_cast<char>('a' + i % 26);
    Handle whole = NewBuilder();
    On(whole, "Write", {Text(text)});
    Handle pieces = NewBuilder();
    // 1300 bytes in steps of 7 make 185 full pieces and a last one of 5, which substr shortens by
    // itself.
    for (size_t at = 0; at < text.size(); at += 7) On(pieces, "Write", {Text(text.substr(at, 7))});
    std::string expected = Quoted(text.data(), text.size());
    EXPECT_EQ(On(whole, "ToString"), expected);
    EXPECT_EQ(On(pieces, "ToString"), expected);
}

}  // namespace
}  // namespace Mivra
