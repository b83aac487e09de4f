// The cost of script components in the game. ScriptUpdateCall: a game object's update that runs
// one script component's "Update", which adds the frame time to a field; NativeUpdateCall: the
// same object updating a native component that does the same; EmptyObjectUpdate: the object's
// update without components, which both include. LevelFrame: one frame of the
// whole game (every system, rendering on the recording back end) in a level of 200 objects,
// with a script component that moves each object every frame (argument 1) or without it (0).
// Run with SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy.
#include "BenchFolder.hpp"
#include "IterationClock.hpp"
#include "engine/app/Engine.hpp"
#include "engine/objects/IComponent.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "engine/app/GameState.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/Field.hpp"
#include "script/types/LanguageSetup.hpp"
#include "scripting/ScriptSystem.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr float Frame = 1.0f / 60.0f;
constexpr int LevelObjects = 200;
// Any type id that no engine component uses.
constexpr int TickerSlot = 5;

const char* const TickerScript = R"(class Ticker : MivraComponent
{
  var Elapsed : Real = 0.0;

  function Update(dt : Real) { this.Elapsed += dt; }
}

class Runner : MivraComponent
{
  function Update(dt : Real)
  {
    var transform = this.Owner.Transform;
    transform.Translation = transform.Translation + Real3(0.01, 0, 0);
  }
}
)";

// A copy of the game's assets in a folder of its own, with the bench scripts and two levels of
// LevelObjects objects: "BenchScripted", whose objects carry a Runner, and "BenchPlain".
class BenchGame {
public:
    BenchGame() {
        fs::copy(assets, "Assets", fs::copy_options::recursive);
        folder.Write("Assets/Scripts/ScriptFiles.txt", "Bench.mv\n");
        folder.Write("Assets/Scripts/Bench.mv", TickerScript);
        folder.Write("Assets/DataFiles/Bench.data", "Bench\n{\nObject \n{\nInfo \n{\nstring name = \"Object\",\n},\nRunner \n{\n},\n},\n},\n");
        folder.Write("Assets/Levels/BenchScripted.json", Level("\"DataFile\": \"Bench\""));
        folder.Write("Assets/Levels/BenchPlain.json", Level("\"Marker\": \"\""));
        std::ifstream masterFile("Assets/master.json");
        std::string master((std::istreambuf_iterator<char>(masterFile)), std::istreambuf_iterator<char>());
        const std::string levels = "\"levels\": [";
        master.insert(master.find(levels) + levels.size(),
                      "\n\t{\n\t\t\"name\": \"BenchScripted\",\n\t\t\"path\": \"Assets\\\\Levels\\\\BenchScripted.json\"\n\t},"
                      "\n\t{\n\t\t\"name\": \"BenchPlain\",\n\t\t\"path\": \"Assets\\\\Levels\\\\BenchPlain.json\"\n\t},");
        folder.Write("Assets/master.json", master);
    }

private:
    static std::string Level(const std::string& property) {
        std::string objects;
        for (int i = 0; i < LevelObjects; ++i) {
            objects += std::string(i == 0 ? "" : ",\n") + "{\n\"x\": " + std::to_string(i * 64) +
                       ",\n\"y\": 256,\n\"rotation\": 0,\n\"name\": \"Object\",\n\"visible\": true,\n\"gid\": 1,\n\"properties\":\n{\n" + property + "\n}\n}";
        }
        return "{\n\"height\": 4,\n\"width\": 4,\n\"tilewidth\": 64,\n\"layers\": [\n{\n\"name\": \"TargetLayer\",\n\"data\": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]\n},\n{\n\"name\": \"Objects\",\n\"objects\": [\n" +
               objects + "\n]\n}\n]\n}\n";
    }

    // Taken before the folder becomes the working directory.
    fs::path assets = fs::absolute("Assets");
    BenchFolder folder;
};

class NativeTicker : public IComponent {
public:
    explicit NativeTicker(IEntity* owner) : IComponent(TickerSlot, owner, "component", true) {}
    bool Initialize() override { return true; }
    void Update(float dt) override { elapsed += dt; }

private:
    float elapsed = 0.0f;
};

void ScriptUpdateCall(benchmark::State& state) {
    BenchGame game;
    Mivra::SetupLanguage();
    {
        ScriptSystem scripts;
        scripts.Initialize();
        IEntity object(0, {}, {}, {}, "bench", "bench", true);
        object.AddMivraComponent("Ticker");
        if (object.GetMivraComponent("Ticker").IsNull()) {
            state.SkipWithError("the script component was not made");
            return;
        }
        for (auto _ : state) {
            object.Update(Frame);
        }
        // The script's own sum of the frame times, as a check that it ran.
        const Mivra::Handle ticker = object.GetMivraComponent("Ticker");
        const Mivra::Field* elapsed = ticker.GetStoredType()->GetInstanceField(Vorn::String("Elapsed"));
        state.counters["elapsed"] = *reinterpret_cast<const float*>(static_cast<const char*>(ticker.Dereference()) + elapsed->Offset);
    }
}
BENCHMARK(ScriptUpdateCall);

void NativeUpdateCall(benchmark::State& state) {
    IEntity object(0, {}, {}, {}, "bench", "bench", true);
    object.AddComponent(TickerSlot, new NativeTicker(&object));
    for (auto _ : state) {
        object.Update(Frame);
    }
}
BENCHMARK(NativeUpdateCall);

// What both of the above spend on the object's own update: its empty component table.
void EmptyObjectUpdate(benchmark::State& state) {
    IEntity object(0, {}, {}, {}, "bench", "bench", true);
    for (auto _ : state) {
        object.Update(Frame);
    }
}
BENCHMARK(EmptyObjectUpdate);

void LevelFrame(benchmark::State& state) {
    BenchGame game;
    Engine engine("Quorrin", 0, false, nullptr);
    IterationClock clock(state, engine);
    engine.SetClock(clock);
    if (!engine.Initialize()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    SetNextLevel(GameplayState, state.range(0) != 0 ? "BenchScripted" : "BenchPlain");
    engine.MainLoop();
    engine.Shutdown();
    GameState = MenuState;
    Paused = false;
}
BENCHMARK(LevelFrame)->Arg(0)->Arg(1);

}  // namespace
