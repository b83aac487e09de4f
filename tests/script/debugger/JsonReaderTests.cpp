#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "script/compiler/CompilationErrors.hpp"
#include "script/debugger/json/JsonReader.hpp"

namespace Mivra {
namespace {

using Vorn::String;

std::unique_ptr<JsonValue> Read(const std::string& text, String* failure = nullptr) {
    CompilationErrors errors;
    return JsonReader::Read(&errors, String(text.data(), static_cast<uint32_t>(text.size())), String("Test"), nullptr,
                            failure);
}

std::string TextOf(const String& text) { return std::string(text.Data(), text.Size()); }

// The 32-bit number a member reads as, or -1 when 32 bits cannot hold it.
int64_t IntegerMember(const JsonValue& object, const char* name) {
    uint32_t number = 7;
    return object.ReadIntegerMember(String(name), number) ? int64_t{number} : -1;
}

TEST(JsonReaderTest, ReadsEveryKindIntoTheTree) {
    std::unique_ptr<JsonValue> root =
        Read("{\"Count\": 12, \"Big\": 4294967301, \"Real\": 1.5, \"Exponent\": 3e5, \"Yes\": true, \"No\": false,"
             " \"None\": null, \"Text\": \"a\\n\\\"b`c\", \"List\": [1, \"two\", [], {}], \"Count\": 13,"
             " \"Largest\": 4294967295, \"Huge\": 18446744073709551723}");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->Kind, JsonKind::Object);
    EXPECT_EQ(IntegerMember(*root, "Count"), 13) << "a repeated name maps to its last value";
    EXPECT_EQ(root->MemberOrder.Size(), 12u) << "both members of a repeated name stay in the order";
    EXPECT_EQ(root->FindMember(String("Big"))->Integer, 4294967301u);
    EXPECT_EQ(IntegerMember(*root, "Big"), -1) << "an integer that 32 bits cannot hold";
    EXPECT_EQ(IntegerMember(*root, "Largest"), 4294967295);
    EXPECT_EQ(root->FindMember(String("Huge"))->Integer, UINT64_MAX) << "an integer past 64 bits does not wrap";
    EXPECT_EQ(IntegerMember(*root, "Huge"), -1);
    EXPECT_EQ(IntegerMember(*root, "Missing"), 0);
    EXPECT_EQ(root->FindMember(String("Real"))->Kind, JsonKind::Real);
    EXPECT_EQ(root->FindMember(String("Real"))->Real, 1.5);
    EXPECT_EQ(IntegerMember(*root, "Real"), 0) << "a number with a fraction is no integer";
    EXPECT_EQ(root->FindMember(String("Exponent"))->Kind, JsonKind::Integer);
    EXPECT_EQ(IntegerMember(*root, "Exponent"), 3) << "the digits before an exponent";
    EXPECT_EQ(root->FindMember(String("Yes"))->Kind, JsonKind::Boolean);
    EXPECT_EQ(root->FindMember(String("No"))->Kind, JsonKind::Boolean);
    EXPECT_EQ(root->FindMember(String("None"))->Kind, JsonKind::Null);
    EXPECT_EQ(TextOf(root->GetStringMember(String("Text"), String())), "a\n\"b`c");
    EXPECT_EQ(TextOf(root->GetStringMember(String("Count"), String("default"))), "default");
    EXPECT_EQ(TextOf(root->GetStringMember(String("Missing"), String("default"))), "default");
    const JsonValue* list = root->FindMember(String("List"));
    ASSERT_EQ(list->Elements.Size(), 4u);
    EXPECT_EQ((*list->Elements[0])->Integer, 1u);
    EXPECT_EQ(TextOf((*list->Elements[1])->Text), "two");
    EXPECT_EQ((*list->Elements[2])->Kind, JsonKind::Array);
    EXPECT_EQ((*list->Elements[3])->Kind, JsonKind::Object);
    EXPECT_EQ(list->FindMember(String("x")), nullptr) << "an array has no members";
}

// Shapes the reader takes as it finds them: values an object holds without a name, a name with
// no value, containers left open, several values at the top (the last is the root).
TEST(JsonReaderTest, TakesLooseShapes) {
    std::unique_ptr<JsonValue> loose = Read("{\"Named\": 1, 2, \"Dangling\"}");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->Elements.Size(), 1u);
    ASSERT_EQ(loose->MemberOrder.Size(), 2u);
    EXPECT_EQ((*loose->MemberOrder[1])->Value, nullptr);
    EXPECT_EQ(loose->FindMember(String("Dangling")), nullptr);

    std::unique_ptr<JsonValue> open = Read("{\"A\": [1, {\"B\": ");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->FindMember(String("A"))->Elements.Size(), 2u);

    std::unique_ptr<JsonValue> last = Read("{\"First\": 1} [2]");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Kind, JsonKind::Array);

    // The pending name goes with the object that closes, so the next string is a value.
    std::unique_ptr<JsonValue> closed = Read("[{\"Name\"} \"value\"]");
    ASSERT_NE(closed, nullptr);
    ASSERT_EQ(closed->Elements.Size(), 2u);
    EXPECT_EQ(TextOf((*closed->Elements[1])->Text), "value");
}

TEST(JsonReaderTest, RefusesWhatHasNoPlaceInJson) {
    const char* refused[] = {
        "{\"Line\": -1}",        // "-" is an operator token
        "{\"A\": name}",         // an identifier
        "[1d, 2]",               // a double-precision literal
        "{\"A\": \"open",        // an unterminated string
        "]",                     // a bracket that closes nothing
        "{} }",                  //
        "{\"A\": 1 + 2}",        // an operator
        "\x01",                  // a character the language does not allow
        "[\"\\u12\"]",            // a code-unit escape without its four digits
        "[\\u0031]",              // an escape outside a string
    };
    for (const char* text : refused) EXPECT_EQ(Read(text), nullptr) << text;
}

TEST(JsonReaderTest, SaysWhyAReadFails) {
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"{\"Line\": -1}", "line 1, character 10: '-' has no place in JSON."},
        {"[1,\n ]]", "line 2, character 3: ']' closes nothing."},
        {"[\"\\u12\"]", "line 1, character 2: An invalid escape sequence '\\u' was used in a string literal."},
        // Only the first characters of a long token are shown.
        {"[" + std::string(100, 'a') + "]", "line 1, character 2: 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' has no place in JSON."},
        {std::string(JsonReader::MaximumDepth + 1, '['),
         "line 1, character 257: '[' opens more nested arrays and objects than the reader takes."},
        {std::string(JsonReader::MaximumTextSize + 1, ' '), "it takes 65537 bytes, and a message may take at most 65536."},
        {"", "it holds no JSON value."},
        {" \t\r\n, : ", "it holds no JSON value."},
    };
    for (const auto& refused : cases) {
        String failure;
        EXPECT_EQ(Read(refused.text, &failure), nullptr) << refused.text;
        EXPECT_EQ(TextOf(failure), refused.why);
    }
}

// JSON's escapes besides the language's own: Python's json.dumps writes every character beyond
// ASCII as a code-unit escape, and a writer may escape the slash.
TEST(JsonReaderTest, ReadsTheEscapesOfJsonAndOfTheLanguage) {
    const struct {
        const char* literal;
        std::string text;
    } cases[] = {
        {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("a\/b\\/")", "a/b\\/"},
        {R"("\u0022\u005c\u000a\u000D\u0001")", "\"\\\n\r\x01"},
        {R"("\u0000")", std::string(1, '\0')},
        // A surrogate outside a pair is the replacement character, U+FFFD.
        {R"("\ud800x")", "\xEF\xBF\xBDx"},
        {R"("\ude00\ud83d")", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {R"("\ud83d\u0041")", "\xEF\xBF\xBD" "A"},
        // Escapes of the language's own, which JSON lacks.
        {R"("\a\v\`")", "\a\v`"},
    };
    for (const auto& escaped : cases) {
        std::unique_ptr<JsonValue> root = Read(std::string("[") + escaped.literal + "]");
        ASSERT_NE(root, nullptr) << escaped.literal;
        EXPECT_EQ(TextOf((*root->Elements[0])->Text), escaped.text) << escaped.literal;
    }
    std::unique_ptr<JsonValue> named = Read(R"({"Message\u0054ype": "Resume"})");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(TextOf(named->GetStringMember(String("MessageType"), String())), "Resume");
}

// Nesting and size have bounds, so that no message can exhaust the stack or the memory.
TEST(JsonReaderTest, BoundsNestingAndSize) {
    std::string deepest(JsonReader::MaximumDepth, '[');
    EXPECT_NE(Read(deepest), nullptr);
    EXPECT_EQ(Read(deepest + "["), nullptr);
    EXPECT_EQ(Read(std::string(1 << 20, '[')), nullptr);
    std::string large = "[\"" + std::string(JsonReader::MaximumTextSize, 'x') + "\"]";
    EXPECT_EQ(Read(large), nullptr);
}

// A tree far deeper than any read can make is deleted without recursion.
TEST(JsonReaderTest, DeletesTreesOfAnyDepth) {
    auto root = std::make_unique<JsonValue>(JsonKind::Array);
    JsonValue* innermost = root.get();
    for (int i = 0; i < 1000000; ++i) innermost = *innermost->Elements.PushBack(new JsonValue(JsonKind::Array));
    root.reset();
    SUCCEED();
}

}  // namespace
}  // namespace Mivra
