#include "GuideExample.hpp"
#include "ScriptGame.hpp"

#include "common/GuideBlocks.hpp"
#include "common/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The examples of the guide to scripting the game, played as the guide says they are. A game
// example is a run of blocks: an optional data file ("```data game"), the script ("```mivra
// game", several blocks make one script) and what the game prints on standard output and error
// ("```output game", "```error game"; a missing one stands for nothing printed). Each is played
// in a level of its own for three frames, or for the number of frames that follows "game" in
// either of the last two ("```output game 5"). A quoted excerpt ("```<language> excerpt <path>") must
// stand in the named file as it is, and the start-up lines ("```text start-up") must be those the
// game prints for its own script list.

namespace {

using TestSupport::GuideBlock;

constexpr int DefaultFrames = 3;

struct Example {
    int line = 0;
    std::string data;
    std::string script;
    std::string out;
    std::string err;
    int frames = DefaultFrames;
    bool shown = false;
};

std::vector<Example> Examples(const std::vector<GuideBlock>& blocks) {
    std::vector<Example> examples;
    for (const GuideBlock& block : blocks) {
        const bool data = block.Is({"data", "game"});
        const bool script = block.Is({"mivra", "game"});
        const bool printed = block.info.size() >= 2 && block.info.size() <= 3 && block.info[1] == "game";
        const bool out = printed && block.info[0] == "output";
        const bool err = printed && block.info[0] == "error";
        if ((data || script) && (examples.empty() || examples.back().shown || (data && !examples.back().script.empty()))) {
            examples.push_back({});
            examples.back().line = block.line;
        }
        if (data) {
            examples.back().data = block.text;
        } else if (script) {
            examples.back().script += block.text;
        } else if (out || err) {
            if (examples.empty() || examples.back().script.empty()) {
                ADD_FAILURE() << "line " << block.line << ": what a game prints follows no example";
                continue;
            }
            (out ? examples.back().out : examples.back().err) = block.text;
            if (block.info.size() == 3) {
                examples.back().frames = std::stoi(block.info[2]);
            }
            examples.back().shown = true;
        }
    }
    return examples;
}

TEST(GameGuideTest, EveryExamplePrintsWhatTheGuideShows) {
    const std::vector<Example> examples = Examples(TestSupport::GuideBlocks(TestSupport::ReadFile(ScriptTest::GameGuide)));
    ASSERT_FALSE(examples.empty());
    for (const Example& example : examples) {
        EXPECT_TRUE(example.shown) << "the example at line " << example.line << " shows nothing it prints";
        const ScriptTest::GameFolder folder;
        ScriptTest::UseGuideLevel(folder, example.script, example.data);
        const ScriptTest::Printed printed = ScriptTest::PrintedAfterStartUp(ScriptTest::RunGame(folder, example.frames));
        EXPECT_EQ(printed.out, example.out) << "the example at line " << example.line;
        EXPECT_EQ(printed.err, example.err) << "the example at line " << example.line;
    }
}

TEST(GameGuideTest, EveryExcerptStandsInItsFile) {
    int excerpts = 0;
    for (const GuideBlock& block : TestSupport::GuideBlocks(TestSupport::ReadFile(ScriptTest::GameGuide))) {
        if (block.info.size() != 3 || block.info[1] != "excerpt") continue;
        ++excerpts;
        EXPECT_NE(TestSupport::ReadFile(block.info[2]).find(block.text), std::string::npos)
            << "the excerpt at line " << block.line << " is not in " << block.info[2];
    }
    EXPECT_GT(excerpts, 0);
}

TEST(GameGuideTest, TheStartUpLinesAreThoseOfTheGamesOwnScripts) {
    std::vector<std::string> shown;
    for (const GuideBlock& block : TestSupport::GuideBlocks(TestSupport::ReadFile(ScriptTest::GameGuide))) {
        if (block.Is({"text", "start-up"})) shown.push_back(block.text);
    }
    ASSERT_EQ(shown.size(), 1u);
    const ScriptTest::GameFolder folder;
    folder.Write("Assets/Scripts/ScriptFiles.txt", TestSupport::ReadFile("Assets/Scripts/ScriptFiles.txt"));

    const ScriptTest::Output output = ScriptTest::RunGame(folder, 1);

    // The whole start-up: from the game's first line to its last before the first level.
    EXPECT_EQ(output.out.substr(0, shown.front().size()), shown.front()) << output.out;
    EXPECT_TRUE(shown.front().ends_with("System Initialized that was tough ^_^' \n")) << shown.front();
}

}  // namespace
