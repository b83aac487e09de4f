// The frame time of the game's own levels. GameplayLevelFrame/<level>/1: one frame of the whole
// game (every system, rendering on the recording back end) in a gameplay level of the master
// list, with the game's scripts; GameplayLevelFrame/<level>/0: the same level with the scripts
// switched off by an empty script list, its baseline. Nobody plays: the level runs on its own
// from its start, SettleFrames frames untimed, then FramesTimed frames of 1/60 s each, the same
// stretch of the level in both (with the scripts off, the level's script components are left
// out, and so is what they do, such as the wall's chase). The levels are those of "Assets/master.json" in the working
// directory (the repository's root) that run in the gameplay state, in the list's order.
// Counters of memory, in bytes, each read after the allocator gave its free memory back:
// "resident" while the level plays (after its last frame), "engine_resident" when the engine has
// started and no level is loaded yet, and "peak_resident" the most during the run, level load
// included.
// Run with SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy.
#include "BenchFolder.hpp"
#include "IterationClock.hpp"
#include "engine/app/Engine.hpp"
#include "engine/app/GameState.hpp"
#include "engine/factory/MasterList.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "platform/os/MemoryUse.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Long enough for the level's objects and scripts to have started and their first contacts to
// have come to rest.
constexpr int SettleFrames = 60;
// Twenty seconds of the level.
constexpr int FramesTimed = 1200;
// Each run plays the level afresh; the median of the runs is reported, the figure least moved by
// other work on a shared machine.
constexpr int Runs = 5;

// A copy of the game's assets in a folder of its own, with the game's scripts or an empty
// script list.
class LevelCopy {
public:
    explicit LevelCopy(bool withScripts) {
        fs::copy(assets, "Assets", fs::copy_options::recursive);
        if (!withScripts) {
            folder.Write("Assets/Scripts/ScriptFiles.txt", "");
        }
    }

private:
    // Taken before the folder becomes the working directory.
    fs::path assets = fs::absolute("Assets");
    BenchFolder folder;
};

void MemoryCounter(benchmark::State& state, const char* name, uint64_t bytes) {
    state.counters[name] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kDefaults,
                                              benchmark::Counter::OneK::kIs1024);
}

void GameplayLevelFrame(benchmark::State& state, const std::string& level) {
    LevelCopy copy(state.range(0) != 0);
    Platform::ReturnFreeMemory();
    Platform::ResetPeakMemoryUse();
    Engine engine("Quorrin", 0, false, nullptr);
    IterationClock clock(state, engine, SettleFrames);
    engine.SetClock(clock);
    if (!engine.Initialize()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    Platform::ReturnFreeMemory();
    MemoryCounter(state, "engine_resident", Platform::ReadMemoryUse().Resident);
    SetNextLevel(GameplayState, level);
    engine.MainLoop();
    Platform::ReturnFreeMemory();
    const Platform::MemoryUse playing = Platform::ReadMemoryUse();
    MemoryCounter(state, "resident", playing.Resident);
    MemoryCounter(state, "peak_resident", playing.PeakResident);
    engine.Shutdown();
    GameState = MenuState;
    Paused = false;
}

std::vector<std::string> GameplayLevels() {
    std::vector<std::string> levels;
    MasterList masterList;
    masterList.ForEachEntry(LevelsSection, [&levels](const std::string& name, const std::string&) {
        if (StateOfLevel(name) == GameplayState) {
            levels.push_back(name);
        }
    });
    return levels;
}

bool RegisterGameplayLevels() {
    for (const std::string& level : GameplayLevels()) {
        benchmark::RegisterBenchmark(("GameplayLevelFrame/" + level).c_str(), GameplayLevelFrame, level)
            ->Arg(1)
            ->Arg(0)
            ->Iterations(FramesTimed)
            ->Repetitions(Runs)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}

[[maybe_unused]] const bool registered = RegisterGameplayLevels();

}  // namespace
