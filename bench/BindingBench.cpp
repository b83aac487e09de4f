// The cost of reaching engine objects from scripts through their bindings, against the same
// access made in C++. Each iteration is one update of a game object whose one script component
// does 1000 of the following in a loop (the items of the counters):
//   ScriptPropertyRead    transform.Translation.X of a Transform held in a local;
//   ScriptOwnerChainRead  this.Owner.Transform.Translation.X: three bound getters;
//   ScriptMethodCall      owner.Initialize() on an initialised object, which returns true at once;
//   ScriptFieldRead       this.Value.X of a Real3 field of the script's own: the loop and the
//                         sum without a binding, the part of the above that is not the crossing.
// The Native ones do the same 1000 reads and calls in C++, each a fresh load or a virtual call.
// Run with SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy.
#include "BenchFolder.hpp"
#include "engine/objects/ComponentType.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/PoolRegistry.hpp"
#include "engine/objects/Transform.hpp"
#include "script/types/LanguageSetup.hpp"
#include "scripting/ScriptSystem.hpp"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr int ReadsPerUpdate = 1000;

const char* const BindingScript = R"(class PropertyReader : MivraComponent
{
  var Sum : Real = 0.0;

  function Update(dt : Real)
  {
    var transform = this.Owner.Transform;
    for (var i = 0; i < 1000; ++i) { this.Sum += transform.Translation.X; }
  }
}

class OwnerChainReader : MivraComponent
{
  var Sum : Real = 0.0;

  function Update(dt : Real)
  {
    for (var i = 0; i < 1000; ++i) { this.Sum += this.Owner.Transform.Translation.X; }
  }
}

class MethodCaller : MivraComponent
{
  var Count : Integer = 0;

  function Update(dt : Real)
  {
    var owner = this.Owner;
    for (var i = 0; i < 1000; ++i) { if (owner.Initialize()) { this.Count += 1; } }
  }
}

class FieldReader : MivraComponent
{
  var Sum : Real = 0.0;
  var Value : Real3 = Real3(1, 0, 0);

  function Update(dt : Real)
  {
    for (var i = 0; i < 1000; ++i) { this.Sum += this.Value.X; }
  }
}
)";

// An initialised game object with its Transform at x 1, on the pools of its own.
class BenchObject {
public:
    BenchObject() {
        CreatePool(ComponentType::Transform, sizeof(Transform));
        object.emplace(0, Vec3{1.0f, 0.0f, 0.0f}, Vec3{}, Vec3{1.0f, 1.0f, 1.0f}, "bench", "bench", true);
        object->Initialize();
    }
    BenchObject(const BenchObject&) = delete;
    BenchObject& operator=(const BenchObject&) = delete;
    ~BenchObject() {
        object.reset();
        DestroyPools();
    }

    IEntity& Get() { return *object; }

private:
    std::optional<IEntity> object;
};

// One update of an object that carries the script component of the class.
void RunScript(benchmark::State& state, const char* className) {
    BenchFolder folder;
    folder.Write("Assets/Scripts/ScriptFiles.txt", "Bench.mv\n");
    folder.Write("Assets/Scripts/Bench.mv", BindingScript);
    Mivra::SetupLanguage();
    ScriptSystem scripts;
    scripts.Initialize();
    BenchObject object;
    object.Get().AddMivraComponent(className);
    if (object.Get().GetMivraComponent(className).IsNull()) {
        state.SkipWithError("the script component was not made");
        return;
    }
    for (auto _ : state) {
        object.Get().Update(Frame);
    }
    state.SetItemsProcessed(state.iterations() * ReadsPerUpdate);
}

void ScriptPropertyRead(benchmark::State& state) { RunScript(state, "PropertyReader"); }
BENCHMARK(ScriptPropertyRead);

void ScriptOwnerChainRead(benchmark::State& state) { RunScript(state, "OwnerChainReader"); }
BENCHMARK(ScriptOwnerChainRead);

void ScriptMethodCall(benchmark::State& state) { RunScript(state, "MethodCaller"); }
BENCHMARK(ScriptMethodCall);

void ScriptFieldRead(benchmark::State& state) { RunScript(state, "FieldReader"); }
BENCHMARK(ScriptFieldRead);

// The same loops in C++, on the object and its Transform: every read loads afresh and every
// call goes through the virtual table.
template <typename Access>
void RunNative(benchmark::State& state, Access access) {
    BenchObject object;
    IEntity* entity = &object.Get();
    Transform* transform = entity->transform;
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < ReadsPerUpdate; ++i) {
            benchmark::DoNotOptimize(entity);
            benchmark::DoNotOptimize(transform);
            sum += access(*entity, *transform);
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * ReadsPerUpdate);
}

void NativePropertyRead(benchmark::State& state) {
    RunNative(state, [](IEntity&, Transform& transform) { return transform.Translation.x; });
}
BENCHMARK(NativePropertyRead);

// The component's owner, its Transform shortcut, the translation.
void NativeOwnerChainRead(benchmark::State& state) {
    RunNative(state, [](IEntity&, Transform& component) { return component.GetOwner()->transform->Translation.x; });
}
BENCHMARK(NativeOwnerChainRead);

void NativeMethodCall(benchmark::State& state) {
    RunNative(state, [](IEntity& entity, Transform&) { return entity.Initialize() ? 1.0f : 0.0f; });
}
BENCHMARK(NativeMethodCall);

}  // namespace
