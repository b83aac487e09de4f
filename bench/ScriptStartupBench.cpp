// The game's scripting start-up before its first frame: setting up the language, reading the
// game's own scripts (Assets/Scripts, from the repository root), compiling them against the
// engine's bindings and linking them, then shutting it all down again. Run from the repository
// root with SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy.
#include "script/types/LanguageSetup.hpp"
#include "scripting/ScriptSystem.hpp"

#include <benchmark/benchmark.h>

namespace {

void BM_ScriptSystemStartup(benchmark::State& state) {
    for (auto _ : state) {
        Mivra::SetupLanguage();
        ScriptSystem scripts;
        scripts.Initialize();
        if (scripts.FindScriptClass("CameraScript") == nullptr) {
            state.SkipWithError("the game's scripts did not compile (run from the repository root)");
            break;
        }
    }
}
BENCHMARK(BM_ScriptSystemStartup)->Unit(benchmark::kMillisecond);

}  // namespace
