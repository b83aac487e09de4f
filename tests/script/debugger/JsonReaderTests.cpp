#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "script/compiler/CompilationErrors.hpp"
#include "script/debugger/json/JsonReader.hpp"

namespace Mivra {
namespace {

using Vorn::String;

std::unique_ptr<JsonValue> Read(const std::string& text) {
    CompilationErrors errors;
    return JsonReader::Read(&errors, String(text.data(), static_cast<uint32_t>(text.size())), String("Test"), nullptr);
}

std::string TextOf(const String& text) { return std::string(text.Data(), text.Size()); }

TEST(JsonReaderTest, ReadsEveryKindIntoTheTree) {
    std::unique_ptr<JsonValue> root =
        Read("{\"Count\": 12, \"Big\": 4294967301, \"Real\": 1.5, \"Exponent\": 3e5, \"Yes\": true, \"No\": false,"
             " \"None\": null, \"Text\": \"a\\n\\\"b`c\", \"List\": [1, \"two\", [], {}], \"Count\": 13}");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->Kind, JsonKind::Object);
    EXPECT_EQ(root->GetIntegerMember(String("Count")), 13u) << "a repeated name maps to its last value";
    EXPECT_EQ(root->MemberOrder.Size(), 10u) << "both members of a repeated name stay in the order";
    EXPECT_EQ(root->FindMember(String("Big"))->Integer, 4294967301u);
    EXPECT_EQ(root->GetIntegerMember(String("Big")), 5u) << "an integer is read as its low 32 bits";
    EXPECT_EQ(root->FindMember(String("Real"))->Kind, JsonKind::Real);
    EXPECT_EQ(root->FindMember(String("Real"))->Real, 1.5);
    EXPECT_EQ(root->GetIntegerMember(String("Real")), 0u) << "a number with a fraction is no integer";
    EXPECT_EQ(root->FindMember(String("Exponent"))->Kind, JsonKind::Integer);
    EXPECT_EQ(root->GetIntegerMember(String("Exponent")), 3u) << "the digits before an exponent";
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
        "[\"\\u0041\"]",          // escapes are the language's, which has no code-point escape
    };
    for (const char* text : refused) EXPECT_EQ(Read(text), nullptr) << text;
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
