#include <gtest/gtest.h>

#include <string>

#include "../CoreCall.hpp"
#include "../MemberCalls.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {
namespace {

using namespace MemberTesting;

class StringBuilderTest : public testing::Test, public MemberCalls {
protected:
    Handle NewBuilder() { return state.AllocateDefaultConstructedHeapObject(TypeId<Vorn::StringBuilder>(), *report, 0); }

    Any Text(const std::string& text) { return StringAny(MakeString(text), state); }
};

TEST_F(StringBuilderTest, WritesTheTextsOfValuesAndLineFeeds) {
    Handle builder = NewBuilder();
    EXPECT_EQ(On(builder, "ToString"), "''");
    On(builder, "Write", {AnyOf(int32_t{5}, TypeId<int32_t>())});
    On(builder, "WriteLine", {Text("ab")});
    On(builder, "WriteLine");
    EXPECT_EQ(On(builder, "ToString"), "'5ab\\x0A\\x0A'");
    EXPECT_EQ(On(builder, "ToString"), "'5ab\\x0A\\x0A'") << "ToString leaves the builder as it was";
    On(builder, "Write", {Any()});
    On(builder, "Write", {AnyOf(true, TypeId<bool>())});
    On(builder, "Write", {AnyOf(1.5f, TypeId<float>())});
    EXPECT_EQ(On(builder, "ToString"), "'5ab\\x0A\\x0A<empty>true1.5'");
}

TEST_F(StringBuilderTest, OneLongWriteEqualsManySmallOnes) {
    std::string text;
    for (int i = 0; i < 1300; ++i) text += static_cast<char>('a' + i % 26);
    Handle whole = NewBuilder();
    On(whole, "Write", {Text(text)});
    Handle pieces = NewBuilder();
    for (size_t at = 0; at < text.size(); at += 7) On(pieces, "Write", {Text(text.substr(at, 7))});
    std::string expected = Quoted(text.data(), text.size());
    EXPECT_EQ(On(whole, "ToString"), expected);
    EXPECT_EQ(On(pieces, "ToString"), expected);
}

}  // namespace
}  // namespace Mivra
