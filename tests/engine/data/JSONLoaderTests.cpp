/*
 * Checks how JSONLoader turns text into a tree of DynamicElement nodes, what it refuses and how it
 * words the refusal. Most tests write a small text into a scratch folder, open it and walk from
 * GetRoot through GetChild to typed getters, while MessageCapture collects what the loader
 * reports. The tree belongs to the loader: element pointers are good only until the next Close or
 * successful Open. Text that is not JSON gives one message and an empty root, whereas a file that
 * cannot be read gives no message and leaves the previous tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/AssetFileTestSupport.hpp"
#include "engine/data/JSONLoader.hpp"
#include "platform/os/Path.hpp"

namespace {

using AssetFileTest::MessageCapture;
using TestSupport::ScratchFolder;
using Kind = DynamicElement::Kind;

// Shares one scratch file, one message list and one loader among the helpers. Members are
// destroyed in reverse order, so the loader goes before the message capture and the folder it
// worked with.
class JSONLoaderTests : public testing::Test {
protected:
    ~JSONLoaderTests() override { loader.Close(); }

    // The name is fixed, so each call overwrites the text of the one before and returns the same
    // path.
    std::string Write(const std::string& text) { return folder.Write("file.json", text); }

    // Reads text as a JSON file; the root stays until the test ends.
    DynamicElement* Load(const std::string& text, JSONGrammar grammar = JSONGrammar::Standard) {
        // Frees the tree of an earlier Load; pointers into that tree must not be used after this.
        loader.Close();
        // The check for an empty list matters because an unreadable file fails without a message,
        // and back() on an empty vector is undefined.
        EXPECT_TRUE(loader.Open(Write(text).c_str(), grammar)) << (messages.texts.empty() ? "" : messages.texts.back());
        return loader.GetRoot();
    }

    // Gives the named member of the root object, or null when it is absent. The pointer lasts
    // until the next Load, so a loop over cases has to fetch it anew.
    DynamicElement* Member(const std::string& text, const char* name) {
        DynamicElement* member = nullptr;
        return Load(text)->GetChild(name, member) ? member : nullptr;
    }

    ScratchFolder folder;
    MessageCapture messages;
    JSONLoader loader;
};

struct ScalarCase {
    const char* value;
    Kind kind;  // None: the member is absent
    // Serves Int, Float and Bool cases alike: a double holds an int32_t exactly, a Float case is
    // narrowed before comparing, and for Bool anything but 0 means true.
    double number;
    const char* text;
};

TEST_F(JSONLoaderTests, ScalarsKeepTheirKindAndStringsTheirDecodedText) {
    // The form of a number decides its kind: 2.0 and 1e5 are Float though whole. 99999999999 has
    // no fraction but exceeds an int32_t, so it becomes Float too, and 1.0e99 exceeds a float and
    // becomes infinity instead of an error.
    const ScalarCase cases[] = {
        {"40", Kind::Int, 40, nullptr},
        {"-7", Kind::Int, -7, nullptr},
        {"0", Kind::Int, 0, nullptr},
        {"2.0", Kind::Float, 2.0, nullptr},
        {"-0.25", Kind::Float, -0.25, nullptr},
        {"1e5", Kind::Float, 1e5, nullptr},
        {"1E-05", Kind::Float, 1e-5, nullptr},
        {"99999999999", Kind::Float, 99999999999.0, nullptr},
        {"1.0e99", Kind::Float, std::numeric_limits<float>::infinity(), nullptr},
        {"true", Kind::Bool, 1, nullptr},
        {"false", Kind::Bool, 0, nullptr},
        {"\"Assets\\\\Textures\\\\x.png\"", Kind::String, 0, "Assets\\Textures\\x.png"},
        {"\"say \\\"hi\\\" \\/ \\b\\f\\n\\r\\t\"", Kind::String, 0, "say \"hi\" / \b\f\n\r\t"},
        {"\"\\u0043amera \\u00e9 \\u00E9 \\u2192 \\uD83D\\uDE00\"", Kind::String, 0, "Camera \u00e9 \u00e9 \u2192 \U0001F600"},
        {"\"caf\u00e9 \u2192\"", Kind::String, 0, "caf\u00e9 \u2192"},
        {"\"#, not a comment\"", Kind::String, 0, "#, not a comment"},
        {"\"\"", Kind::String, 0, ""},
        {"null", Kind::None, 0, nullptr},
    };
    for (const ScalarCase& c : cases) {
        SCOPED_TRACE(c.value);
        DynamicElement* member = Member(std::string("{\"a\": ") + c.value + "}", "a");
        // A null value reads as if the member were not there, so callers need no separate case for
        // it.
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
        // GetFloat is asked first because it refuses an Int, while GetInt accepts a whole Float.
        // In the other order 2.0 would be answered by GetInt and its stored float would go
        // unchecked.
        if (member->GetFloat(real)) {
            EXPECT_EQ(real, static_cast<float>(c.number));
        } else if (member->GetInt(integer)) {
            EXPECT_EQ(integer, c.number);
        } else if (member->GetBool(boolean)) {
            EXPECT_EQ(boolean, c.number != 0);
        } else {
            ASSERT_TRUE(member->GetString(text));
            EXPECT_EQ(text, c.text);
        }
    }
    // Neither the overflow to infinity nor the dropped null is worth a message to the loader.
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(JSONLoaderTests, MemberNamesAreDecodedAsStringsAre) {
    DynamicElement* root = Load("{\"\\u0068eight\": 24, \"Kamera\\u2192\": 1, \"a\\u0000b\": 2, \"a\": 3}");
    DynamicElement* member = nullptr;
    int32_t value = 0;
    ASSERT_TRUE(root->GetChild("height", member) && member->GetInt(value));
    EXPECT_EQ(value, 24);
    EXPECT_TRUE(root->GetChild("Kamera\u2192", member));
    ASSERT_TRUE(root->GetChild("a", member) && member->GetInt(value));
    EXPECT_EQ(value, 3) << "a name holding \\u0000 is not cut short there";
}

// The integer counts only where isInt is true; the refused cases carry 0 as filler.
struct NumberAsIntCase {
    const char* value;
    bool isInt;
    int32_t integer;
};

// Wherever the game reads an int, a number whose value is whole is that int, however it is
// written; a fraction or a value beyond the range of an int is not one.
TEST_F(JSONLoaderTests, ANumberIsAnIntWhenItsValueIsAWholeNumberThatAnIntHolds) {
    // The decision has to come from the written digits, not from a float. 16777217 is 2^24 + 1 and
    // would round to 16777216, 24.000000001 would round to 24, and 1e-400 would shrink to 0 and
    // pass as whole. The exponent of the last 1e case does not even fit a 64-bit integer, so
    // adding up its digits must not wrap round. The lowest int is spelt as a subtraction because
    // 2147483648 is too large for an int literal.
    const NumberAsIntCase cases[] = {
        {"24", true, 24},
        {"24.0", true, 24},
        {"2.4e1", true, 24},
        {"2400E-2", true, 24},
        {"0.24e+2", true, 24},
        {"-0", true, 0},
        {"-0.0e-7", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"-2.147483648e9", true, -2147483647 - 1},
        {"16777217.0", true, 16777217},
        {"24.5", false, 0},
        {"24.000000001", false, 0},
        {"1e-400", false, 0},
        {"2147483648", false, 0},
        {"2.147483648e9", false, 0},
        {"-2147483649", false, 0},
        {"1e20", false, 0},
        {"1e99999999999999999999", false, 0},
        {"\"24\"", false, 0},
        {"true", false, 0},
    };
    for (const NumberAsIntCase& c : cases) {
        SCOPED_TRACE(c.value);
        DynamicElement* member = Member(std::string("{\"a\": ") + c.value + "}", "a");
        ASSERT_NE(member, nullptr);
        // No case expects 12345, so finding it afterwards proves that a refused read wrote
        // nothing.
        int32_t integer = 12345;
        EXPECT_EQ(member->GetInt(integer), c.isInt);
        EXPECT_EQ(integer, c.isInt ? c.integer : 12345);
        // Elements of kind Int are left out; for the others the text is the source form, so "24"
        // keeps its quotes and 2.4e1 is not shown as 24.
        if (member->GetKind() != Kind::Int) {
            EXPECT_EQ(member->ValueText(), c.value) << "a message shows the value as the file writes it";
        }
    }
}

// Pairs the integers expected from an array with the items it refused, each given as its index and
// the text shown for it.
struct ArrayCase {
    const char* text;
    std::vector<int32_t> integers;
    std::vector<std::pair<size_t, std::string>> refused;
};

TEST_F(JSONLoaderTests, ArraysOfOtherThanObjectsAreIntArraysThatRefuseWhatIsNoWholeNumber) {
    // A refused item leaves a 0 in its place, so the items after it keep their index: in the fifth
    // case -3 stays at index 2. The list of refused items is what tells such a 0 from one written
    // in the file. Nested values are refused whole and shown shortened, as "[...]" or "{...}", and
    // do not add their own numbers to the array.
    const ArrayCase cases[] = {
        {"[0, 0, 3,\n4, 0\n]", {0, 0, 3, 4, 0}, {}},
        {"[]", {}, {}},
        {"[\n]", {}, {}},
        {"[2.0, 1e5, -3]", {2, 100000, -3}, {}},
        {"[\"7\", 2.5, -3, true, null, 3000000000]", {0, 0, -3, 0, 0, 0},
         {{0, "\"7\""}, {1, "2.5"}, {3, "true"}, {4, "null"}, {5, "3000000000"}}},
        {"[[1, 2], {\"a\": 1}, 3]", {0, 0, 3}, {{0, "[...]"}, {1, "{...}"}}},
    };
    for (const ArrayCase& c : cases) {
        SCOPED_TRACE(c.text);
        DynamicElement* member = Member(std::string("{\"data\": ") + c.text + "}", "data");
        ASSERT_NE(member, nullptr);
        DynamicElement::IntArray* integers = nullptr;
        ASSERT_TRUE(member->GetIntArray(integers, false));
        EXPECT_EQ(*integers, c.integers);
        // Copied into pairs so that one comparison covers count, order, index and text.
        std::vector<std::pair<size_t, std::string>> refused;
        for (const DynamicElement::RefusedItem& item : member->GetRefusedItems()) {
            refused.emplace_back(item.index, item.text);
        }
        EXPECT_EQ(refused, c.refused);
    }
}

// The names of the objects of the array "layers", in the order a walk gives them.
std::vector<std::string> LayerNames(DynamicElement* root) {
    std::vector<std::string> names;
    DynamicElement* layers = nullptr;
    // A root without "layers" gives an empty list, not a failure.
    if (!root->GetChild("layers", layers)) {
        return names;
    }
    EXPECT_EQ(layers->GetKind(), Kind::Object);
    // The position of the walk is kept in the layers element, not in the loop variable. It runs
    // once per loaded tree, so a second call for the same root would find no names.
    for (DynamicElement* layer = nullptr; layers->GetChild(nullptr, layer);) {
        DynamicElement* name = nullptr;
        std::string text;
        EXPECT_TRUE(layer->GetChild("name", name) && name->GetString(text));
        names.push_back(text);
    }
    return names;
}

TEST_F(JSONLoaderTests, AnArrayOfObjectsIsAnObjectWhoseUnnamedChildrenAreItsObjects) {
    // The 7 stands between two objects to show that skipping it does not end the array, and
    // "after" shows that reading goes on correctly behind the closing bracket.
    DynamicElement* root = Load("{\"layers\": [{\"name\": \"first\"}, 7, {\"name\": \"second\"}, \"x\"], \"after\": 1}");
    EXPECT_EQ(LayerNames(root), (std::vector<std::string>{"first", "second"})) << "items that are not objects are left out";
    DynamicElement* after = nullptr;
    EXPECT_TRUE(root->GetChild("after", after));
}

// One small level-like document in the layouts that JSON tools write.
TEST_F(JSONLoaderTests, EveryLayoutOfTheSameDocumentGivesTheSameTree) {
    // The same content three times: on one line, indented with one array item per line, and with a
    // UTF-8 byte order mark, Windows line ends, spaces around the punctuation and comment lines.
    // The last one has a comment inside an array, where it must not count as an item.
    const std::string layouts[] = {
        "{\"width\": 3, \"layers\": [{\"name\": \"TargetLayer\", \"data\": [0, 5, 0]}, {\"name\": \"Objects\", "
        "\"objects\": [{\"name\": \"Camera\", \"x\": 1024.5, \"properties\": {\"MainCamera\": \"\"}}]}], \"infinite\": false}",
        "{\n    \"width\": 3,\n    \"layers\": [\n        {\n            \"name\": \"TargetLayer\",\n            \"data\": [\n"
        "                0,\n                5,\n                0\n            ]\n        },\n        {\n"
        "            \"name\": \"Objects\",\n            \"objects\": [\n                {\n                    \"name\": \"Camera\",\n"
        "                    \"x\": 1024.5,\n                    \"properties\": {\n                        \"MainCamera\": \"\"\n"
        "                    }\n                }\n            ]\n        }\n    ],\n    \"infinite\": false\n}\n",
        "\xEF\xBB\xBF# a comment line\r\n{ \"width\" : 3 , \"layers\" :\r\n [ { \"name\" : \"TargetLayer\" , \"data\" : [ 0 ,\r\n"
        "  # inside an array\r\n 5 , 0 ] } ,\r\n\t{ \"name\" :\"Objects\",\"objects\":[{\"name\":\"Camera\",\"x\":1024.5,"
        "\"properties\":{\"MainCamera\":\"\"}}]}],\"infinite\":false}\r\n",
    };
    for (const std::string& text : layouts) {
        SCOPED_TRACE(text);
        DynamicElement* root = Load(text);
        DynamicElement* member = nullptr;
        int32_t width = 0;
        ASSERT_TRUE(root->GetChild("width", member) && member->GetInt(width));
        EXPECT_EQ(width, 3);
        // Starts as true so that a getter which reports success without writing is noticed.
        bool infinite = true;
        ASSERT_TRUE(root->GetChild("infinite", member) && member->GetBool(infinite));
        EXPECT_FALSE(infinite);
        DynamicElement* layers = nullptr;
        ASSERT_TRUE(root->GetChild("layers", layers));
        DynamicElement* target = nullptr;
        DynamicElement* objects = nullptr;
        // Operands of && run from left to right, so target receives the first layer and objects
        // the second. Swapping them would swap the layers.
        ASSERT_TRUE(layers->GetChild(nullptr, target) && layers->GetChild(nullptr, objects));
        DynamicElement::IntArray* cells = nullptr;
        ASSERT_TRUE(target->GetChild("data", member) && member->GetIntArray(cells, false));
        EXPECT_EQ(*cells, (DynamicElement::IntArray{0, 5, 0}));
        DynamicElement* placed = nullptr;
        // The array "objects" is itself an object with nameless children, so its single entry
        // comes from a walk step, not from a name.
        ASSERT_TRUE(objects->GetChild("objects", member) && member->GetChild(nullptr, placed));
        float x = 0;
        ASSERT_TRUE(placed->GetChild("x", member) && member->GetFloat(x));
        EXPECT_EQ(x, 1024.5f);
        DynamicElement* properties = nullptr;
        ASSERT_TRUE(placed->GetChild("properties", properties));
        EXPECT_TRUE(properties->GetChild("MainCamera", member));
    }
    EXPECT_TRUE(messages.texts.empty());
}

// One faulty text with the exact place that the message must name and a fragment of its
// explanation.
struct BrokenCase {
    const char* text;
    const char* where;  // "line L, character C"
    const char* what;   // a part of the description
};

TEST_F(JSONLoaderTests, AFileThatIsNotJsonIsRefusedWithItsFileLineAndCharacter) {
    const BrokenCase cases[] = {
        {"{\n\"a\": 1,,\n\"b\": 2\n}", "line 2, character 8", "a comma stands before ','"},
        {"{\"a\": 1,}", "line 1, character 9", "a comma stands before '}'"},
        {"[1, 2,]", "line 1, character 7", "a comma stands before ']'"},
        {"{\n\"a\": 1\n\"b\": 2\n}", "line 3, character 1", "',' or '}' was expected after a member, not '\"'"},
        {"{'a': 1}", "line 1, character 2", "a member name in double quotes was expected, not '''"},
        {"{\"a\" 1}", "line 1, character 6", "':' was expected after the member name \"a\", not '1'"},
        {"{\"a\": +5}", "line 1, character 7", "a value was expected, not '+'"},
        {"{\"a\": .5}", "line 1, character 7", "a value was expected, not '.'"},
        {"{\"a\": 05}", "line 1, character 8", "no leading zeros"},
        {"{\"a\": 1.}", "line 1, character 9", "a digit after its '.'"},
        {"{\"a\": tru}", "line 1, character 7", "a value was expected, not 't'"},
        {"{\"a\": \"open\n}", "line 1, character 12", "closing '\"' is missing"},
        {"{\"a\": \"C:\\Games\"}", "line 1, character 10", "JSON's escapes"},
        {"{\"a\": \"\\u00G9\"}", "line 1, character 8", "four hexadecimal digits"},
        {"{\"a\": \"\\u00e\"}", "line 1, character 8", "four hexadecimal digits"},
        {"{\"a\": \"x\\uD83D\"}", "line 1, character 9", "the escape \\uD83D is the first half of a surrogate pair"},
        {"{\"a\": \"\\uD83Dx\"}", "line 1, character 8", "its second half (\\uDC00 to \\uDFFF) does not follow it"},
        {"{\"a\": \"\\uD83D\\u0041\"}", "line 1, character 8", "the first half of a surrogate pair"},
        {"{\"a\": \"\\uD83D\\uD83D\"}", "line 1, character 8", "the first half of a surrogate pair"},
        {"{\"a\": \"\\uD83D\\u12\"}", "line 1, character 14", "four hexadecimal digits"},
        {"{\"a\": \"\\uDE00\"}", "line 1, character 8", "the escape \\uDE00 is the second half of a surrogate pair"},
        {"{\"\\uDE00\": 1}", "line 1, character 3", "second half of a surrogate pair"},
        {"{\"a\": \"\\", "line 1, character 8", "JSON's escapes"},
        {"{\"a\": 1} {\"b\": 2}", "line 1, character 10", "one value"},
        {"{\"a\": 1 # note\n}", "line 1, character 9", "not '#'"},
        {"{\n\"a\": {\n", "line 3, character 1", "the file ends inside an object"},
        {"", "line 1, character 1", "no JSON value"},
        {"# only a comment\n\n", "line 3, character 1", "no JSON value"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The capture gathers messages across cases, so it is emptied for the count of exactly one
        // to hold for this case.
        messages.texts.clear();
        EXPECT_FALSE(loader.Open(Write(c.text).c_str()));
        EXPECT_FALSE(loader.IsOpen());
        // GetRoot can be called after a refusal too; it then gives an element of kind None instead
        // of null.
        EXPECT_EQ(loader.GetRoot()->GetKind(), Kind::None) << "the tree read so far is gone";
        ASSERT_EQ(messages.texts.size(), 1u);
        const std::string& message = messages.texts[0];
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. Write is called again merely for its path and puts the same text back. The
        // loader reports the path in normalised form, hence the conversion.
        EXPECT_EQ(message.rfind(Platform::NormalisePath(Write(c.text)) + ": " + c.where + ": this is not JSON: ", 0), 0u) << message;
        // The place is compared exactly, the explanation only in part, so its remaining words may
        // change without breaking the test.
        EXPECT_NE(message.find(c.what), std::string::npos) << message;
    }
}

TEST_F(JSONLoaderTests, TheRecorderGrammarAlsoTakesMembersWithoutCommasNamelessObjectsAndACutEnd) {
    // The text has no commas, and neither the second record nor the outer object is closed.
    const std::string recording = "{\n\t{\n\"a\": 1\n\"b\": 2\n\t}\n\t{\n\"a\": 3\n";
    DynamicElement* root = Load(recording, JSONGrammar::Recording);
    std::vector<int32_t> values;
    for (DynamicElement* record = nullptr; root->GetChild(nullptr, record);) {
        for (const char* name : {"a", "b"}) {
            DynamicElement* member = nullptr;
            int32_t value = 0;
            // The second record breaks off before any "b", so that lookup fails and the values
            // come to 1, 2, 3 with no fourth.
            if (record->GetChild(name, member) && member->GetInt(value)) {
                values.push_back(value);
            }
        }
    }
    EXPECT_EQ(values, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(messages.texts.empty());
    // The grammar defaults to Standard when Open gets only a path, so leniency has to be asked for
    // by the caller.
    EXPECT_FALSE(loader.Open(Write(recording).c_str())) << "standard JSON refuses the same text";
    EXPECT_EQ(messages.texts.size(), 1u);
    messages.texts.clear();
    EXPECT_FALSE(loader.Open(Write("{\"a\": 1,,}").c_str(), JSONGrammar::Recording)) << "what is not JSON stays refused";
    EXPECT_EQ(messages.texts.size(), 1u);
}

TEST_F(JSONLoaderTests, DeepNestingIsReadWithoutRecursion) {
    // Deep enough that a reader calling itself once per level would risk exhausting the call
    // stack. The same holds for freeing the tree, which happens when the fixture closes the
    // loader.
    constexpr int Depth = 100000;
    std::string text;
    for (int i = 0; i < Depth; ++i) {
        text += "{\"o\": ";
    }
    // The loop leaves 100000 objects open, each waiting for the value of its "o". This object is
    // the innermost value, and the run of braces closes the others.
    text += "{\"deepest\": [[[1]]]}" + std::string(Depth, '}');
    DynamicElement* element = Load(text);
    for (int i = 0; i < Depth; ++i) {
        // The element serves as both the object asked and the result, so each pass goes one level
        // down. After the last pass it is the object that holds "deepest".
        ASSERT_TRUE(element->GetChild("o", element));
    }
    DynamicElement* deepest = nullptr;
    EXPECT_TRUE(element->GetChild("deepest", deepest));
}

TEST_F(JSONLoaderTests, CloseFreesTheTreeAndFilesThatCannotBeReadChangeNothing) {
    Load("{\"a\": {}}");
    EXPECT_TRUE(loader.IsOpen());
    // Reading fails before any parsing, so the tree from the Load above has to survive, unlike
    // after text that is refused as not being JSON.
    EXPECT_FALSE(loader.Open(folder.Path().string().append("/missing.json").c_str()));
    // A folder opens like a file but cannot be read.
    EXPECT_FALSE(loader.Open(folder.Path().c_str()));
    EXPECT_TRUE(loader.IsOpen()) << "the tree of the file before stays";
    EXPECT_TRUE(messages.texts.empty()) << "the callers say in their own words that a file cannot be read";
    loader.Close();
    EXPECT_FALSE(loader.IsOpen());
    DynamicElement* member = nullptr;
    // The root can still be asked after Close, but the member "a" that the file had is gone.
    EXPECT_FALSE(loader.GetRoot()->GetChild("a", member));

    // A null path counts as success and gives an empty object to read from, so a true result from
    // Open does not imply that IsOpen is true.
    ASSERT_TRUE(loader.Open(nullptr));
    EXPECT_FALSE(loader.IsOpen()) << "no file was opened";
    EXPECT_EQ(loader.GetRoot()->GetKind(), Kind::Object);
    EXPECT_FALSE(loader.GetRoot()->GetChild("a", member));
}

}  // namespace
