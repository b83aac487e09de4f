#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/AssetFileTestSupport.hpp"
#include "engine/data/JSONLoader.hpp"

namespace {

using AssetFileTest::MessageCapture;
using TestSupport::ScratchFolder;
using Kind = DynamicElement::Kind;

constexpr const char* NotAnObjectMessage = "JSONLoader thought it was getting a new object but it wasn't..";

class JSONLoaderTests : public testing::Test {
protected:
    ~JSONLoaderTests() override { loader.Close(); }

    // Reads text as a JSON file; the root stays until the test ends.
    DynamicElement* Load(const std::string& text) {
        loader.Close();
        EXPECT_TRUE(loader.Open(folder.Write("file.json", text).c_str()));
        return loader.GetRoot();
    }

    DynamicElement* Member(const std::string& text, const char* name) {
        DynamicElement* member = nullptr;
        return Load(text)->GetChild(name, member) ? member : nullptr;
    }

    ScratchFolder folder;
    MessageCapture messages;
    JSONLoader loader;
};

struct ScalarCase {
    const char* line;
    Kind kind;  // None: the member is absent
    double number;
    const char* text;
};

TEST_F(JSONLoaderTests, TheFirstCharacterOfAValueChoosesItsKind) {
    const ScalarCase cases[] = {
        {"\"a\": 40,", Kind::Int, 40, nullptr},
        {"\"a\": -7", Kind::Int, -7, nullptr},
        {"\"a\": 2.0", Kind::Float, 2.0, nullptr},
        {"\"a\":\t-0.25,", Kind::Float, -0.25, nullptr},
        {"\"a\": 1e5", Kind::Int, 1, nullptr},
        {"\"a\": 12}", Kind::Int, 12, nullptr},
        {"\"a\": 1 # 2", Kind::Int, 1, nullptr},
        {"\"a\": 99999999999", Kind::Int, std::numeric_limits<int32_t>::max(), nullptr},
        {"\"a\": -99999999999", Kind::Int, std::numeric_limits<int32_t>::min(), nullptr},
        {"\"a\": 1.0e99", Kind::Float, std::numeric_limits<float>::infinity(), nullptr},
        {"\"a\": true", Kind::Bool, 1, nullptr},
        {"\"a\": fals", Kind::Bool, 0, nullptr},
        {"\"a\": \"Assets\\\\Textures\\\\x.png\",", Kind::String, 0, "Assets\\\\Textures\\\\x.png"},
        {"\"a\": \"#, not a comment\"", Kind::String, 0, "#, not a comment"},
        {"\"a\": \"no closing quote", Kind::String, 0, "no closing quote"},
        {"\"a\": null", Kind::None, 0, nullptr},
        {"\"a\": +5", Kind::None, 0, nullptr},
        {"\"a\": .5", Kind::None, 0, nullptr},
        {"\"a\" : 5", Kind::None, 0, nullptr},
        {"\"a 5", Kind::None, 0, nullptr},
        {"# \"a\": 5", Kind::None, 0, nullptr},
    };
    for (const ScalarCase& c : cases) {
        SCOPED_TRACE(c.line);
        DynamicElement* member = Member(std::string("{\n") + c.line + "\n}\n", "a");
        if (c.kind == Kind::None) {
            EXPECT_EQ(member, nullptr);
            continue;
        }
        ASSERT_NE(member, nullptr);
        ASSERT_EQ(member->GetKind(), c.kind);
        int32_t integer = 0;
        float real = 0;
        bool boolean = false;
        std::string text;
        if (member->GetInt(integer)) {
            EXPECT_EQ(integer, c.number);
        } else if (member->GetFloat(real)) {
            EXPECT_EQ(real, static_cast<float>(c.number));
        } else if (member->GetBool(boolean)) {
            EXPECT_EQ(boolean, c.number != 0);
        } else {
            ASSERT_TRUE(member->GetString(text));
            EXPECT_EQ(text, c.text);
        }
    }
}

struct ArrayCase {
    const char* text;
    std::vector<int32_t> integers;
};

TEST_F(JSONLoaderTests, InlineArraysAreReadItemByItemWithIntegerConversion) {
    const ArrayCase cases[] = {
        {"[0, 0, 3,\n4, 0\n]", {0, 0, 3, 4, 0}},
        {"[1,\n\n\t2\n]", {1, 2}},
        {"[]", {}},
        {"[1,]", {1, 0}},
        {"[1,,2]", {1, 0, 2}},
        {"[1 2, 3\t4]", {12, 34}},
        {"[\"x\", 2.5, -3]", {0, 2, -3}},
        {"[7, 8", {7, 8}},
    };
    for (const ArrayCase& c : cases) {
        SCOPED_TRACE(c.text);
        DynamicElement* member = Member(std::string("{\n\"data\": ") + c.text, "data");
        ASSERT_NE(member, nullptr);
        DynamicElement::IntArray* integers = nullptr;
        ASSERT_TRUE(member->GetIntArray(integers, false));
        EXPECT_EQ(*integers, c.integers);
    }
}

TEST_F(JSONLoaderTests, AnArrayOfObjectsIsAnObjectWhoseUnnamedChildrenAreWalkedInOrder) {
    DynamicElement* root = Load(
        "{\n"
        "\"layers\": [\n"
        "\t{\n\t\"name\": \"first\",\n\t},\n"
        "\t{\n\t\"name\": \"second\"\n\t}]\n"
        "\"after\": 1\n"
        "}\n");
    DynamicElement* layers = nullptr;
    ASSERT_TRUE(root->GetChild("layers", layers));
    EXPECT_EQ(layers->GetKind(), Kind::Object);
    std::vector<std::string> names;
    for (DynamicElement* layer = nullptr; layers->GetChild(nullptr, layer);) {
        DynamicElement* name = nullptr;
        std::string text;
        EXPECT_TRUE(layer->GetChild("name", name) && name->GetString(text));
        names.push_back(text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));
    DynamicElement* after = nullptr;
    EXPECT_TRUE(root->GetChild("after", after)) << "'}' directly followed by ']' closes the entry and the array";
}

TEST_F(JSONLoaderTests, AnObjectValueMayOpenOnTheNextLineAndOtherwiseLosesThatLine) {
    DynamicElement* root = Load(
        "{\n"
        "\"properties\":\n"
        "  {\n"
        "\"inside\": 1\n"
        "},\n"
        "\"broken\":\n"
        "\"lost\": 2\n"
        "\"kept\": 3\n"
        "}\n");
    DynamicElement* properties = nullptr;
    DynamicElement* found = nullptr;
    ASSERT_TRUE(root->GetChild("properties", properties));
    EXPECT_TRUE(properties->GetChild("inside", found));
    DynamicElement* broken = nullptr;
    ASSERT_TRUE(root->GetChild("broken", broken));
    EXPECT_FALSE(broken->GetChild("lost", found));
    EXPECT_TRUE(broken->GetChild("kept", found)) << "reading goes on inside the object";
    EXPECT_EQ(messages.texts, std::vector<std::string>{NotAnObjectMessage});
}

TEST_F(JSONLoaderTests, ClosersFollowTheLineRulesOfTheGrammar) {
    DynamicElement* root = Load(
        "{ \"first\": 1\n"
        "\"outer\": {\n"
        "\"inner\": {\n"
        "}}\n"
        "\"stays\": 2\n"
        "}\n"
        "}\n"
        "{\n"
        "\"joins\": 3\n"
        "}\n");
    DynamicElement* found = nullptr;
    DynamicElement* outer = nullptr;
    EXPECT_TRUE(root->GetChild("first", found)) << "a member may follow the outermost brace";
    ASSERT_TRUE(root->GetChild("outer", outer));
    EXPECT_TRUE(outer->GetChild("stays", found)) << "two braces on one line close only one object";
    EXPECT_TRUE(root->GetChild("joins", found)) << "a second outermost object joins the first";
}

TEST_F(JSONLoaderTests, FilesWithoutObjectsGiveAnEmptyRootAndUnreadableOnesNone) {
    for (const char* text : {"", "# only a comment\n\n", "\"a\": 1\n}\n]\n", "}\n\"a\": {\n"}) {
        SCOPED_TRACE(text);
        DynamicElement* root = Load(text);
        DynamicElement* found = nullptr;
        EXPECT_EQ(root->GetKind(), Kind::None);
        EXPECT_FALSE(root->GetChild("a", found));
    }
    EXPECT_FALSE(loader.Open(folder.Path().string().append("/missing.json").c_str()));
    // A folder opens like a file but cannot be read.
    EXPECT_FALSE(loader.Open(folder.Path().c_str()));
    EXPECT_FALSE(loader.IsOpen());
}

TEST_F(JSONLoaderTests, CarriageReturnLineEndsAndAByteOrderMarkReadLikePlainText) {
    const std::string text =
        "{\n\"values\":\n{\n\"data\": [1, 2,\n3]\n\"name\": \"x\"\n\"list\": [\n{\n},\n{\n}]\n},\n\"last\": 5\n}\n";
    std::string crlf;
    for (char character : text) {
        crlf += character == '\n' ? "\r\n" : std::string(1, character);
    }
    const std::string byteOrderMark = "\xEF\xBB\xBF";
    for (const std::string& variant : {crlf, byteOrderMark + text, byteOrderMark + crlf}) {
        SCOPED_TRACE(variant.substr(0, 6));
        DynamicElement* root = Load(variant);
        DynamicElement* values = nullptr;
        DynamicElement* member = nullptr;
        ASSERT_TRUE(root->GetChild("values", values));
        DynamicElement::IntArray* integers = nullptr;
        ASSERT_TRUE(values->GetChild("data", member) && member->GetIntArray(integers, false));
        EXPECT_EQ(*integers, (DynamicElement::IntArray{1, 2, 3}));
        std::string name;
        ASSERT_TRUE(values->GetChild("name", member) && member->GetString(name));
        EXPECT_EQ(name, "x");
        DynamicElement* list = nullptr;
        ASSERT_TRUE(values->GetChild("list", list));
        EXPECT_TRUE(list->GetChild(nullptr, member) && list->GetChild(nullptr, member));
        EXPECT_TRUE(root->GetChild("last", member));
    }
    // Only a whole mark is skipped: the two bytes of a cut one stay in the first line.
    EXPECT_EQ(Load("\xEF\xBB{\n\"a\": 1\n}\n")->GetKind(), Kind::None);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(JSONLoaderTests, LongLinesArriveInPiecesThatAreLinesOfTheirOwn) {
    const std::string padding(JSONLoader::PieceLength - 1, ' ');
    const std::string longName(1000, 'n');
    DynamicElement* root = Load("{\n" + padding + "\"a\": 1\n\"" + longName + "\": 2\n\"data\": [" +
                                std::string(2000, '1') + ", 5]\n\"b\": 3\n}\n");
    DynamicElement* member = nullptr;
    EXPECT_FALSE(root->GetChild("a", member)) << "the member starts a second piece after the blanks";
    EXPECT_FALSE(root->GetChild(longName.c_str(), member));
    DynamicElement::IntArray* integers = nullptr;
    ASSERT_TRUE(root->GetChild("data", member) && member->GetIntArray(integers, false));
    EXPECT_EQ(*integers, (DynamicElement::IntArray{std::numeric_limits<int32_t>::max(), 5}));
    EXPECT_TRUE(root->GetChild("b", member));
}

TEST_F(JSONLoaderTests, DeepNestingIsReadWithoutRecursion) {
    constexpr int Depth = 100000;
    std::string text = "{\n";
    for (int i = 0; i < Depth; ++i) {
        text += "\"o\": {\n";
    }
    text += "\"deepest\": 1\n";
    DynamicElement* element = Load(text);
    for (int i = 0; i < Depth; ++i) {
        ASSERT_TRUE(element->GetChild("o", element));
    }
    DynamicElement* deepest = nullptr;
    EXPECT_TRUE(element->GetChild("deepest", deepest));
}

TEST_F(JSONLoaderTests, CloseFreesTheTreeAndEmptiesTheRoot) {
    Load("{\n\"a\": {\n}\n}\n");
    EXPECT_TRUE(loader.IsOpen());
    loader.Close();
    EXPECT_FALSE(loader.IsOpen());
    DynamicElement* member = nullptr;
    EXPECT_FALSE(loader.GetRoot()->GetChild("a", member));

    ASSERT_TRUE(loader.Open(nullptr));
    EXPECT_FALSE(loader.IsOpen()) << "no file was opened";
    EXPECT_EQ(loader.GetRoot()->GetKind(), Kind::Object);
    EXPECT_FALSE(loader.GetRoot()->GetChild("a", member));
}

}  // namespace
