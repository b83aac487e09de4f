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
    DynamicElement* member = nullptr;
    std::string text;
    if (root != nullptr && root->GetChild("level", member)) {
        member->GetString(text);
    }
    return text;
}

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
    EXPECT_EQ(LevelOf(levels.Open("Level2")), "second") << "a repeated name replaces the path";

    for (const char* name : {"Broken", "Pathless", "Unknown"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(levels.Open(name), nullptr);
        EXPECT_FALSE(levels.IsOpen()) << "opening another level closes the open one";
    }
    EXPECT_EQ(LevelOf(levels.Open("Level1")), "first");
    levels.Close();
    EXPECT_FALSE(levels.IsOpen());
}

TEST_F(LevelListTests, AFailureNamesTheFileThatCouldNotBeRead) {
    EXPECT_EQ(levels.DescribeFailure("Unknown"), "Factory given incorrect level name.");
    EXPECT_EQ(levels.DescribeFailure("Broken"), "The level file \"Assets/Levels/missing.json\" of level \"Broken\" could not be read.");
}

TEST(LevelListWithoutMasterListTests, AnUnreadableMasterListIsNamed) {
    TestSupport::ScratchFolder folder;
    TestSupport::WorkingDirectory workingDirectory(folder.Path());
    const std::string expected =
        "Factory given incorrect level name. The master list \"Assets/master.json\" could not be read.";
    {
        LevelList missing;
        EXPECT_EQ(missing.Open("Level_1"), nullptr);
        EXPECT_EQ(missing.DescribeFailure("Level_1"), expected);
    }
    std::filesystem::create_directories("Assets/master.json");
    LevelList unreadable;
    EXPECT_EQ(unreadable.DescribeFailure("Level_1"), expected);
}

TEST(LevelListGameTests, TheGameMasterListReadsWithoutMessages) {
    MessageCapture messages;
    LevelList levels;
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_NE(levels.Open("Halcorn_Splash_Screen"), nullptr);
    EXPECT_NE(levels.Open("Level_1"), nullptr);
}

}  // namespace
