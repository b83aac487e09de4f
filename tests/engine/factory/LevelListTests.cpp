/*
 * Checks how levels are found by name in the master list and how a failure is explained. A
 * LevelList reads the master list when it is constructed, so the directory, the files and the
 * message capture must be ready by then. After that, Open gives the root of one level file at a
 * time, or null, and DescribeFailure turns the failure into text that names the file, the level
 * and whoever asked. The tests use a prepared list with gaps, a series of unusable lists, and the
 * game's own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/AssetFileTestSupport.hpp"
#include "engine/factory/LevelList.hpp"

namespace {

using AssetFileTest::FixturePath;
using AssetFileTest::MessageCapture;
using TestSupport::WorkingDirectory;

// The "level" member of an opened level file, or "" when none was opened.
std::string LevelOf(DynamicElement* root) {
    // Takes null, so the result of Open can be passed in directly and a failed open reads as an
    // empty string.
    DynamicElement* member = nullptr;
    std::string text;
    if (root != nullptr && root->GetChild("level", member)) {
        member->GetString(text);
    }
    return text;
}

// The level list comes last, since its construction reads the master list from the current
// directory and its messages have to be captured.
class LevelListTests : public testing::Test {
protected:
    WorkingDirectory workingDirectory{FixturePath("registry")};
    MessageCapture messages;
    LevelList levels;
};

TEST_F(LevelListTests, EntriesWithoutANameOrPathAreReportedAndSkipped) {
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"Assets/master.json: One of the levels in master.json had no name given.",
                                                        "Assets/master.json: One of the levels in master.json had no path given."}));
}

TEST_F(LevelListTests, LevelsOpenByNameOneAtATime) {
    EXPECT_FALSE(levels.IsOpen());
    EXPECT_EQ(LevelOf(levels.Open("Level1")), "first");
    EXPECT_TRUE(levels.IsOpen());
    // Level1 is still open here. Opening Level2 takes its place without a call to Close.
    EXPECT_EQ(LevelOf(levels.Open("Level2")), "second") << "a repeated name replaces the path";

    // Three ways to fail: a file that is not there, an entry skipped for its lack of a path, and a
    // name not in the list. Level2 is open only on the first pass, so it is "Broken" that shows a
    // failed open closing the level before it.
    for (const char* name : {"Broken", "Pathless", "Unknown"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(levels.Open(name), nullptr);
        EXPECT_FALSE(levels.IsOpen()) << "opening another level closes the open one";
    }
    // The failures leave the list usable.
    EXPECT_EQ(LevelOf(levels.Open("Level1")), "first");
    levels.Close();
    EXPECT_FALSE(levels.IsOpen());
}

// An empty asker leaves out the "asked for by" part. For a level that is listed but has no
// readable file, the text names that file and does not mention the asker.
TEST_F(LevelListTests, AFailureNamesTheFileThatCouldNotBeReadOrTheLevelAndWhoAskedForIt) {
    const std::string unknown = "Factory given incorrect level name: \"Unknown\"";
    const std::string notNamed = ". The \"levels\" of the master list \"Assets/master.json\" do not name it.";
    EXPECT_EQ(levels.DescribeFailure("Unknown", ""), unknown + notNamed);
    EXPECT_EQ(levels.DescribeFailure("Unknown", "the game's start"), unknown + ", asked for by the game's start" + notNamed);
    EXPECT_EQ(levels.DescribeFailure("Broken", "the game's start"),
              "The level file \"Assets/Levels/missing.json\" of level \"Broken\" could not be read.");
}

// A master list that gives no levels at all says why with every level asked for.
TEST(LevelListWithoutLevelsTests, TheMasterListIsNamedWithWhatItLacks) {
    const std::string unreadable = "The master list \"Assets/master.json\" could not be read.";
    const std::string notAList = "The \"levels\" of the master list \"Assets/master.json\" is not a list of levels (objects with a "
                                 "\"name\" and a \"path\"). Its value is ";
    // The cases move from no readable file to a valid but empty list. "[,]" is malformed and
    // counts as unreadable. "[1, 2]" is a list without objects and is rejected as a whole, while
    // "[]" is accepted and simply does not name the level.
    const struct {
        const char* masterList;  // null: no file; empty: a folder of that name
        std::string problem;
    } cases[] = {
        {nullptr, unreadable},
        {"", unreadable},
        {"{\"levels\": [,]}", unreadable},
        {"{\"sprites\": []}", "The master list \"Assets/master.json\" has no \"levels\" list."},
        {"{\"levelz\": [{\"name\": \"Level_1\", \"path\": \"a.json\"}]}", "The master list \"Assets/master.json\" has no \"levels\" list."},
        {"{\"levels\": \"Level_1\"}", notAList + "\"Level_1\"."},
        {"{\"levels\": {\"name\": \"Level_1\", \"path\": \"a.json\"}}", notAList + "an object."},
        {"{\"levels\": [1, 2]}", notAList + "a list."},
        {"{\"levels\": []}", "The \"levels\" of the master list \"Assets/master.json\" do not name it."},
    };
    for (const auto& c : cases) {
        // A null cannot be streamed as text, so it is replaced by a description.
        SCOPED_TRACE(c.masterList == nullptr ? "no file" : c.masterList);
        TestSupport::ScratchFolder folder;
        TestSupport::WorkingDirectory workingDirectory(folder.Path());
        if (c.masterList != nullptr && *c.masterList == '\0') {
            // A folder under the file's name makes the path exist without being readable as a
            // file. The relative path relies on the directory change above.
            std::filesystem::create_directories("Assets/master.json");
        } else if (c.masterList != nullptr) {
            folder.Write("Assets/master.json", c.masterList);
        }
        MessageCapture messages;
        // Constructed only now because the master list is read at construction; made earlier, it
        // would find no file in any of the cases.
        LevelList levels;
        EXPECT_EQ(levels.Open("Level_1"), nullptr);
        EXPECT_EQ(levels.DescribeFailure("Level_1", "the game's start"),
                  "Factory given incorrect level name: \"Level_1\", asked for by the game's start. " + c.problem);
    }
}

TEST(LevelListGameTests, TheGameMasterListReadsWithoutMessages) {
    MessageCapture messages;
    LevelList levels;
    // Checked before any level is opened, so it covers the reading of the master list alone.
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_NE(levels.Open("Halcorn_Splash_Screen"), nullptr);
    EXPECT_NE(levels.Open("Level_1"), nullptr);
}

}  // namespace
