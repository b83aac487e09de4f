#include <gtest/gtest.h>

#include <string>

#include "script/debugger/json/JsonBuilder.hpp"

namespace Mivra {
namespace {

std::string TextOf(const JsonBuilder& builder) {
    Vorn::String text = builder.ToString();
    return std::string(text.Data(), text.Size());
}

// The layout of every debugger message: a line feed before the outer bracket, one member per
// line indented two blanks per level, ", " ending a member that has a successor, ": " after a
// key, a nested container starting on the line after its key, and an empty array closing on
// its own line.
TEST(JsonBuilderTest, WritesTheFixedPrettyLayout) {
    JsonBuilder builder;
    builder.BeginObject();
    builder.Key("MessageType");
    builder.StringValue("SetExecutionPoint");
    builder.Key("Line");
    builder.RawValue("7");
    builder.Key("CodeData");
    builder.BeginObject();
    builder.Key("CodeHash");
    builder.RawValue("4294967295");
    builder.End();
    builder.Key("CallStack");
    builder.BeginArray();
    builder.BeginObject();
    builder.Key("Text");
    builder.StringValue("Program.Main()");
    builder.End();
    builder.StringValue("plain");
    builder.BoolValue(false);
    builder.End();
    builder.Key("Values");
    builder.BeginArray();
    builder.End();
    builder.End();
    EXPECT_EQ(TextOf(builder),
              "\n{"
              "\n  \"MessageType\": \"SetExecutionPoint\", "
              "\n  \"Line\": 7, "
              "\n  \"CodeData\": "
              "\n  {"
              "\n    \"CodeHash\": 4294967295"
              "\n  }, "
              "\n  \"CallStack\": "
              "\n  ["
              "\n    {"
              "\n      \"Text\": \"Program.Main()\""
              "\n    }, "
              "\n    \"plain\", "
              "\n    false"
              "\n  ], "
              "\n  \"Values\": "
              "\n  ["
              "\n  ]"
              "\n}");
}

TEST(JsonBuilderTest, CompactFormWritesNoLayout) {
    JsonBuilder builder;
    builder.Compact = true;
    builder.BeginObject();
    builder.Key("A");
    builder.BeginArray();
    builder.RawValue("1");
    builder.BoolValue(true);
    builder.End();
    builder.Key("B");
    builder.StringValue("x");
    builder.End();
    EXPECT_EQ(TextOf(builder), "{\"A\":[1,true],\"B\":\"x\"}");
}

// Every control byte is escaped, so that strict readers take the text; quotes and backslashes
// as JSON asks; bytes of 0x80 and above pass unchanged. Keys are written as given.
TEST(JsonBuilderTest, EscapesStringValuesButNotKeys) {
    JsonBuilder builder;
    builder.Compact = true;
    builder.BeginObject();
    builder.Key("Raw\"Key");
    builder.StringValue(Vorn::String("a\"b\\c\nd\re\tf\bg\fh\x01i\x1fj\xc3\xa9", 21));
    builder.Key("Nul");
    builder.StringValue(Vorn::String("x\0y", 3));
    builder.End();
    EXPECT_EQ(TextOf(builder),
              "{\"Raw\"Key\":\"a\\\"b\\\\c\\nd\\re\\tf\\bg\\fh\\u0001i\\u001fj\xc3\xa9\",\"Nul\":\"x\\u0000y\"}");
}

// What a client reads must be UTF-8: bytes of Latin-1 or of a broken sequence become U+FFFD one
// by one, while whole sequences of every length pass.
TEST(JsonBuilderTest, ReplacesBytesThatAreNotUtf8) {
    const struct {
        std::string bytes;
        std::string written;
    } cases[] = {
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"caf\xe9", "caf\xef\xbf\xbd"},
        {"\xc3", "\xef\xbf\xbd"},
        {"\xe2\x82x", "\xef\xbf\xbd\xef\xbf\xbdx"},
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"\xe0\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        JsonBuilder builder;
        builder.Compact = true;
        builder.StringValue(Vorn::String(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())));
        EXPECT_EQ(TextOf(builder), "\"" + c.written + "\"") << c.bytes;
    }
}

TEST(JsonBuilderTest, KeysAndEndsOutsideAnyContainerWriteNothing) {
    JsonBuilder builder;
    builder.Key("Lost");
    builder.End();
    builder.RawValue("1");
    EXPECT_EQ(TextOf(builder), "\n1");
}

}  // namespace
}  // namespace Mivra
