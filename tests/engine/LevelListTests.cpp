/*
 * Checks that a level list reports the faulty entries of its master file while it is being
 * constructed, opens levels by name, and holds at most one open level. The fixture enters a folder
 * with its own master file, and the tests then work on a list that has already read it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssetFileTestSupport.hpp"
#include "engine/LevelList.hpp"

namespace {

using AssetFileTest::FixturePath;
using AssetFileTest::MessageCapture;
using AssetFileTest::WorkingDirectory;

// The "level" member of an opened level file, or "" when none was opened.
std::string LevelOf(DynamicElement* root) {
    DynamicElement* member = nullptr;
    std::string text;
    if (root != nullptr && root->GetChild("level", member)) {
        member->GetString(text);
    }
    return text;
}

class LevelListTests : public testing::Test {
protected:
    // The order of these members matters: the list reads its file and shows its messages in its
    // constructor, so the working directory and the capture must be there first.
    WorkingDirectory workingDirectory{FixturePath("registry")};
    MessageCapture messages;
    LevelList levels;
};

TEST_F(LevelListTests, EntriesWithoutANameOrPathAreReportedAndSkipped) {
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"One of the levels in master.json had no name given.",
                                                        "One of the levels in master.json had no path given."}));
}

TEST_F(LevelListTests, LevelsOpenByNameOneAtATime) {
    EXPECT_FALSE(levels.IsOpen());
    EXPECT_EQ(LevelOf(levels.Open("Level1")), "first");
    EXPECT_TRUE(levels.IsOpen());
    EXPECT_EQ(LevelOf(levels.Open("Level2")), "second") << "a repeated name replaces the path";

    // The first turn closes Level2; the later ones begin with nothing open and must leave it so.
    for (const char* name : {"Broken", "Pathless", "Unknown"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(levels.Open(name), nullptr);
        EXPECT_FALSE(levels.IsOpen()) << "opening another level closes the open one";
    }
    EXPECT_EQ(LevelOf(levels.Open("Level1")), "first");
    levels.Close();
    EXPECT_FALSE(levels.IsOpen());
}

// Without the fixture the working directory is the one the tests run in, so this reads the game's
// own list.
TEST(LevelListGameTests, TheGameMasterListReadsWithoutMessages) {
    MessageCapture messages;
    LevelList levels;
    EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
