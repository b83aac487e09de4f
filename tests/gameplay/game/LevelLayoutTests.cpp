#include "GameRunSupport.hpp"

#include "common/CommandOutput.hpp"
#include "platform/os/Random.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using GameRun::Frame;

constexpr int LayoutFrames = 600;

// Python programs that write the level file given as their argument back in another layout, as
// JSON tools do.
constexpr const char* OnOneLine = "import json, sys; level = json.load(open(sys.argv[1])); "
                                  "json.dump(level, open(sys.argv[1], 'w'), separators=(',', ':'))";
constexpr const char* Reindented = "import json, sys; level = json.load(open(sys.argv[1])); "
                                   "json.dump(level, open(sys.argv[1], 'w'), indent=4)";

struct LayoutRun {
    std::vector<Frame> frames;
    std::string levelFile;
    std::vector<std::string> messages;
    std::string err;
};

// Plays the start of "Level_1" with its recorded pad input, after rewriting the level file with
// the Python program when one is given.
LayoutRun PlayLevel1(const char* rewrite) {
    namespace fs = std::filesystem;
    TestSupport::ScratchFolder folder("level-layout");
    fs::copy(fs::absolute("Assets"), folder.Path() / "Assets", fs::copy_options::recursive);
    fs::copy(fs::absolute("tests/gameplay/game/fixtures/Level_1Playback.json"), folder.Path() / "Level_1Playback.json");
    TestSupport::SwitchOnPlayback(folder);
    const fs::path level = folder.Path() / "Assets/Levels/Level_1.json";
    if (rewrite != nullptr) {
        TestSupport::CommandOutput("python3 -c " + TestSupport::ShellQuoted(rewrite) + " " + TestSupport::ShellQuoted(level.string()));
    }
    TestSupport::WorkingDirectory inFolder(folder.Path());
    Platform::srand(1);
    LayoutRun run;
    run.levelFile = TestSupport::ReadFile(level);
    std::vector<std::string> started;
    GameRun::LevelTracker levels{started};
    TestSupport::GameOutput output = TestSupport::PlayHeadlessGame(MenuState, "Level_1", [&](Engine& engine, int frame) {
        levels.FrameEnded();
        run.frames.push_back(GameRun::Observe(engine, frame, levels));
        if (frame == LayoutFrames) {
            Platform::PostQuitEvent();
        }
    });
    run.messages = std::move(output.messages);
    run.err = std::move(output.err);
    return run;
}

bool SameVector(const Vec3& left, const Vec3& right) { return left.x == right.x && left.y == right.y && left.z == right.z; }

TEST(LevelLayoutTest, Level1OnOneLineOrReindentedByPythonsJsonModulePlaysAsBefore) {
    const LayoutRun before = PlayLevel1(nullptr);
    ASSERT_TRUE(before.messages.empty()) << before.messages.front();
    ASSERT_EQ(before.frames.size(), static_cast<size_t>(LayoutFrames));
    ASSERT_GT(before.frames.back().runner.x, before.frames.front().runner.x + 10.0f) << "the recorded run goes on";
    for (const char* rewrite : {OnOneLine, Reindented}) {
        SCOPED_TRACE(rewrite);
        const LayoutRun run = PlayLevel1(rewrite);
        ASSERT_NE(run.levelFile, TestSupport::ReadFile("Assets/Levels/Level_1.json")) << "the level was rewritten";
        EXPECT_TRUE(run.messages.empty()) << run.messages.front();
        EXPECT_EQ(run.err, before.err);
        ASSERT_EQ(run.frames.size(), before.frames.size());
        for (size_t i = 0; i < run.frames.size(); ++i) {
            const Frame& frame = run.frames[i];
            const Frame& expected = before.frames[i];
            ASSERT_TRUE(SameVector(frame.runner, expected.runner) && SameVector(frame.head, expected.head) && SameVector(frame.view, expected.view) &&
                        frame.runnerHasControl == expected.runnerHasControl && frame.level == expected.level &&
                        frame.wallX == expected.wallX)
                << "frame " << frame.number;
        }
    }
}

}  // namespace
