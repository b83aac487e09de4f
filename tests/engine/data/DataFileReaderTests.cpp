/*
 * Writes small data files, reads them and compares the node tree, the notes and the failures that
 * result. Most tests go through the fixture's Read, which puts the text into a scratch folder that
 * is also the working directory, so that the reader's relative paths lead there. A node's children
 * form a chain that starts at GetFirstChild and goes on through GetNextSibling. The trees last as
 * long as their readers, which the fixture keeps until the test ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetFileTestSupport.hpp"
#include "engine/data/DataFileReader.hpp"

namespace {

using AssetFileTest::FixturePath;
using TestSupport::ReadFile;
using TestSupport::ScratchFolder;
using TestSupport::WorkingDirectory;
using Kind = DataNode::Kind;

// The names of a chain of nodes, in order.
std::vector<std::string> ChainNames(const DataNode* first) {
    std::vector<std::string> names;
    for (const DataNode* node = first; node != nullptr; node = node->GetNextSibling()) {
        names.push_back(node->GetName());
    }
    return names;
}

class DataFileReaderTests : public testing::Test {
protected:
    // Writes text as a ".data" file in the test's own Assets folder and reads it whole; the tree
    // stays until the test ends.
    DataNode* Read(const std::string& text) {
        // Each call overwrites the same file; trees returned earlier are not affected, as each has
        // a reader of its own.
        folder.Write(std::string(DataFileReader::Folder) + "File" + DataFileReader::Extension, text);
        // The readers are held by pointer, so the vector can grow without moving one whose tree is
        // in use.
        DataFileReader& reader = *readers.emplace_back(std::make_unique<DataFileReader>());
        EXPECT_TRUE(reader.Open("File"));
        reader.ReadAll();
        return reader.GetRoot();
    }

    // The order of these members matters. The folder must exist before it is entered, and since
    // members are destroyed in reverse, the working directory is left before the folder is
    // removed.
    ScratchFolder folder;
    WorkingDirectory workingDirectory{folder.Path()};
    std::vector<std::unique_ptr<DataFileReader>> readers;
    AssetFileTest::NoteCapture notes;
};

TEST(DataFileReaderExampleTests, HeadersValuesAndClosesBuildTheTreeTheLevelLoaderExpects) {
    // The fixture path starts from the current directory, so the file must be read before the
    // working directory changes below.
    const std::string lineFeedText = ReadFile(FixturePath("datafiles/Assets/DataFiles/Level1.data"));
    std::string carriageReturnText;
    for (char character : lineFeedText) {
        // The three files written from this text differ only in their line ends and the byte-order
        // mark, and must all give the same tree.
        carriageReturnText += character == '\n' ? "\r\n" : std::string(1, character);
    }
    ScratchFolder folder;
    folder.Write("Assets/DataFiles/Level1.data", lineFeedText);
    folder.Write("Assets/DataFiles/Windows.data", carriageReturnText);
    // Editors may begin the file with a UTF-8 byte-order mark.
    folder.Write("Assets/DataFiles/Editor.data", "\xEF\xBB\xBF" + carriageReturnText);
    WorkingDirectory workingDirectory(folder.Path());
    for (const char* name : {"Level1", "Windows", "Editor"}) {
        SCOPED_TRACE(name);
        DataFileReader reader;
        ASSERT_TRUE(reader.Open(name));
        reader.ReadAll();
        const DataNode* root = reader.GetRoot();
        EXPECT_EQ(root->GetName(), "Level1");
        EXPECT_EQ(ChainNames(root->GetFirstChild()), std::vector<std::string>{"Camera"});
        const DataNode* camera = root->GetFirstChild();
        EXPECT_EQ(ChainNames(camera->GetFirstChild()), (std::vector<std::string>{"Info", "SoundEmitter"}));
        std::string text;
        camera->GetFirstChild()->GetFirstChild()->GetString(text);
        EXPECT_EQ(text, "Camera");
        const DataNode* emitter = camera->GetFirstChild()->GetNextSibling();
        EXPECT_EQ(ChainNames(emitter->GetFirstChild()), (std::vector<std::string>{"StartingSound", "PlayOnStart"}));
        bool playOnStart = false;
        DataNode::FindChild(emitter->GetFirstChild(), "PlayOnStart")->GetBool(playOnStart);
        EXPECT_TRUE(playOnStart);
        // Names are matched with their case, and a null chain simply holds no match.
        EXPECT_EQ(DataNode::FindChild(emitter->GetFirstChild(), "playonstart"), nullptr);
        EXPECT_EQ(DataNode::FindChild(nullptr, "PlayOnStart"), nullptr);
    }
}

struct ValueCase {
    const char* line;
    Kind kind;  // with an empty name: the line makes no value node
    std::string name;
    std::string text;
    // A double holds every 32-bit integer exactly, so one field serves for the signed, unsigned
    // and float cases; a bool is 1 or 0.
    double number;
    std::vector<float> floats;
};

TEST_F(DataFileReaderTests, EachValueLineGivesANodeOfItsTypeOrNone) {
    // Only the exact text "true" before the comma makes a bool true, so "True" and "true " give
    // false. A uint of -1 wraps to 4294967295, while 4294967296 and an int of 2147483648 are one
    // too large and give no node. In "[1,23]" the character after the comma is skipped, which
    // leaves 1 and 3. An unknown type such as Colour keeps its text in an untyped node. A blank at
    // the very end makes "int x = 5, " the header of an object called "int".
    const ValueCase cases[] = {
        {"bool on = true,", Kind::Bool, "on", "", 1, {}},
        {"bool on = True,", Kind::Bool, "on", "", 0, {}},
        {"bool on = true ,", Kind::Bool, "on", "", 0, {}},
        {"int count = 7,", Kind::Int, "count", "", 7, {}},
        {"long count = -2147483648,", Kind::Long, "count", "", std::numeric_limits<int32_t>::min(), {}},
        {"uint mask = 4294967295,", Kind::UInt, "mask", "", std::numeric_limits<uint32_t>::max(), {}},
        {"uint mask = -1,", Kind::UInt, "mask", "", std::numeric_limits<uint32_t>::max(), {}},
        {"float scale = 0.5,", Kind::Float, "scale", "", 0.5, {}},
        {"double big = 0.5,", Kind::Double, "big", "", 0, {}},
        {"Vec3 pos = [1, 2, 3],", Kind::Vec3, "pos", "", 0, {1, 2, 3}},
        {"Vec2 p = [1,23],", Kind::Vec2, "p", "", 0, {1, 3}},
        {"Quat q = [0, 0, 0, 1],", Kind::Quat, "q", "", 0, {0, 0, 0, 1}},
        {"string s = \"a, b  c\",", Kind::String, "s", "a, b  c", 0, {}},
        {"Enum side = Left,", Kind::Enum, "side", "Left", 0, {}},
        {"Colour c = Red,", Kind::Untyped, "c", "Red", 0, {}},
        {"int x = 5, ", Kind::Object, "int", "", 0, {}},
        {"int x = 5, // five", Kind::Object, "", "", 0, {}},
        {"int x,", Kind::Object, "", "", 0, {}},
        {"int x = 2147483648,", Kind::Object, "", "", 0, {}},
        {"uint x = 4294967296,", Kind::Object, "", "", 0, {}},
        {"int x = seven,", Kind::Object, "", "", 0, {}},
        {"float x = 1e39,", Kind::Object, "", "", 0, {}},
        {"string s = unquoted,", Kind::Object, "", "", 0, {}},
        {"Vec3 v = [1, 2],", Kind::Object, "", "", 0, {}},
        {"Vec2 v = [1, x],", Kind::Object, "", "", 0, {}},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.line);
        // The line under test stands inside Object, which is inside Values, so the root's first
        // child is the object and the object's first child is the value, if the line made one.
        const DataNode* object = Read(std::string("Values\n{\nObject \n{\n") + c.line + "\n},\n},\n")->GetFirstChild();
        ASSERT_NE(object, nullptr);
        const DataNode* value = object->GetFirstChild();
        if (c.name.empty()) {
            EXPECT_EQ(value, nullptr);
            continue;
        }
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetKind(), c.kind);
        EXPECT_EQ(value->GetName(), c.name);
        // Every kind is asked for its text; one that has none must leave the string empty.
        std::string text;
        value->GetString(text);
        EXPECT_EQ(text, c.text);
        switch (c.kind) {
        case Kind::Bool: {
            bool boolean = false;
            value->GetBool(boolean);
            EXPECT_EQ(boolean, c.number != 0);
            break;
        }
        case Kind::Int:
        case Kind::Long: {
            int32_t integer = 0;
            value->GetNumber(integer);
            EXPECT_EQ(integer, c.number);
            break;
        }
        case Kind::UInt: {
            uint32_t integer = 0;
            value->GetNumber(integer);
            EXPECT_EQ(integer, c.number);
            break;
        }
        case Kind::Float: {
            float real = 0;
            // 0.5 has an exact binary form, so comparing the float with the double in the table is
            // exact.
            value->GetNumber(real);
            EXPECT_EQ(real, c.number);
            break;
        }
        // Vectors are compared by their numbers. The remaining kinds must have none, and for a
        // double the value itself is not checked.
        default:
            EXPECT_EQ(value->GetFloats(), c.floats);
            break;
        }
    }
}

TEST_F(DataFileReaderTests, EmptyObjectsAndOutOfOrderLinesStayInTheObjectThatIsOpen) {
    // The root's name ends at the first blank, so "extra words" is dropped. Values and objects may
    // alternate: after Nested closes, b is added to Full again, behind it in the chain. The last
    // close ends the root, and Ignored, which comes after it, joins no chain.
    const DataNode* root = Read(
        "Root extra words\n{\n"
        "Empty \n{\n},\n"
        "Full \n{\n"
        "int a = 1,\n"
        "Nested \n{\n},\n"
        "int b = 2,\n"
        "Other \n{\n},\n"
        "},\n"
        "After \n{\n},\n"
        "},\n"
        "Ignored \n{\n},\n");
    EXPECT_EQ(root->GetName(), "Root");
    EXPECT_EQ(ChainNames(root->GetFirstChild()), (std::vector<std::string>{"Empty", "Full", "After"}));
    const DataNode* full = root->GetFirstChild()->GetNextSibling();
    EXPECT_EQ(ChainNames(full->GetFirstChild()), (std::vector<std::string>{"a", "Nested", "b", "Other"}));
    EXPECT_EQ(DataNode::FindChild(full->GetFirstChild(), "Nested")->GetFirstChild(), nullptr);
}

TEST_F(DataFileReaderTests, CutOffAndShapelessFilesEndWithWhatWasRead) {
    // The blank lines and the shapeless one are passed over, and b is kept although no line feed
    // and no close follow it.
    const DataNode* root = Read("Root\n{\nObject \n{\nint a = 1,\n\n   \nnot a line\nint b = 2,");
    ASSERT_NE(root->GetFirstChild(), nullptr);
    EXPECT_EQ(ChainNames(root->GetFirstChild()->GetFirstChild()), (std::vector<std::string>{"a", "b"}));

    // Even empty text must give a root. The last case has more closes than open nodes, then a
    // value with nothing open to take it.
    for (const char* text : {"", "\n\n", "Root", "Root\n{\n},\n},\n},\nint a = 1,\n"}) {
        SCOPED_TRACE(text);
        root = Read(text);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetFirstChild(), nullptr);
    }
}

TEST_F(DataFileReaderTests, SkippedLinesAreNotedWithTheFileAndLineAndNodesKnowWhereTheyWereRead) {
    // Lines are counted from 1, blank ones included. In the first case Lantern opens nothing, so
    // the only close ends the root and no note about the end follows. In the second, the blank
    // line, the indented brace and the line that is just a comment are skipped without a note. In
    // the third, the two nodes left open are Root and Lantern.
    const struct {
        const char* text;
        std::vector<std::string> notes;  // after "Assets/DataFiles/File.data, line "
    } cases[] = {
        {"Root\n{\nLantern\n{\nint Count = 3,\n},\n",
         {"3: \"Lantern\" opens no node: a node line ends with a blank after its name; the line is skipped."}},
        {"Root\n{\nLantern \n{\nint Count = x,\nint x = 5, // five\n\n  {\n// a comment\n},\n},\n",
         {"5: the value line \"int Count = x,\" has no value that its type \"int\" can read (the form is: type name = value,); "
          "the line is skipped.",
          "6: the line is neither a node (a name and a blank), a value (ending with ',') nor a close (\"},\"); it is skipped."}},
        {"Root\n{\nLantern \n{\nint Count = 3,\n",
         {"5: the file ends before the root \"Root\" is closed with \"},\"; 2 node(s) are left open."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The capture gathers for the whole test, so each case has to start from nothing.
        notes.Clear();
        Read(c.text);
        std::vector<std::string> expected;
        for (const std::string& note : c.notes) {
            expected.push_back("Assets/DataFiles/File.data, line " + note);
        }
        EXPECT_EQ(notes.Notes(), expected);
    }
    const DataNode* lantern = Read("Root\n{\nLantern \n{\n\nint Count = 3,\n},\n},\n")->GetFirstChild();
    EXPECT_EQ(lantern->GetOrigin(), "Assets/DataFiles/File.data, line 3");
    EXPECT_EQ(lantern->GetFirstChild()->GetOrigin(), "Assets/DataFiles/File.data, line 6");
}

TEST_F(DataFileReaderTests, NamesThatCannotBeOpenedOrReachOutsideTheFolderFail) {
    // This file does exist, one folder above the data files, so "../Outside" has to fail because
    // of its path and not for want of a file.
    folder.Write("Assets/Outside.data", "Root\n{\n},\n");
    for (const char* name : {"Missing", "../Outside", "..\\Outside", "Sub/File"}) {
        SCOPED_TRACE(name);
        DataFileReader reader;
        EXPECT_FALSE(reader.Open(name));
        // After a failed Open, ReadAll must still return and leave no root.
        reader.ReadAll();
        EXPECT_EQ(reader.GetRoot(), nullptr);
    }
}

TEST_F(DataFileReaderTests, DeepNestingAndLongChainsAreBuiltAndFreedWithoutRecursion) {
    // At this depth a function that called itself once for each level would be likely to run out
    // of stack. The innermost object also gets a chain of as many values, to test siblings the
    // same way.
    constexpr int Count = 100000;
    std::string text = "Root\n{\n";
    for (int i = 0; i < Count; ++i) {
        text += "Object \n{\n";
    }
    for (int i = 0; i < Count; ++i) {
        text += "int v = 1,\n";
    }
    // The text has no closes at all, so this also relies on nodes left open staying in the tree.
    const DataNode* node = Read(text);
    int depth = 0;
    // The walk stops at the innermost object, whose first child is a value. The tree is freed
    // after the test body, when the fixture destroys its readers.
    for (; node->GetFirstChild() != nullptr && node->GetFirstChild()->GetKind() == Kind::Object; node = node->GetFirstChild()) {
        ++depth;
    }
    EXPECT_EQ(depth, Count);
    EXPECT_EQ(ChainNames(node->GetFirstChild()).size(), static_cast<size_t>(Count));
}

}  // namespace
