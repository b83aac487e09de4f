// Frames of one particle emitter of 1 000 live particles, advanced and drawn on the recording
// back end the way the graphics system's render pass does it. Compare with the recording back
// end drawing as many sprites (RecordingBackEnd/1000).
#include "platform/graphics/RecordingDevice.hpp"
#include "platform/os/Random.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"

#include <benchmark/benchmark.h>

namespace {

void EmitterFrames(benchmark::State& state) {
    Platform::srand(1);
    Platform::RecordingDevice device(Platform::PresentParameters{1600, 900, Platform::BackBufferFormat::A8R8G8B8, true});
    ParticleEmitter source;
    source.settings.particleCount = static_cast<int32_t>(state.range(0));
    source.settings.emitType = EmitterSettings::CircleEmit;
    // Particles live far longer than the run, so every one is moved and drawn each frame.
    source.settings.particleLifetime = 1.0e6f;
    ParticleEmitter emitter(Vec3{0.0f, 0.0f, 0.0f}, source);
    emitter.Initialize();
    constexpr float Frame = 1.0f / 60.0f;
    // Long frames wake one particle per millisecond until the pool is full.
    while (emitter.GetLiveCount() < source.settings.particleCount) {
        emitter.Update(1.0f);
        emitter.UpdateAndDraw(device);
        device.Present();
    }
    for (auto _ : state) {
        emitter.Update(Frame);
        emitter.UpdateAndDraw(device);
        device.Present();
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ParticleEmitter::ReleaseSharedBuffer();
}
BENCHMARK(EmitterFrames)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
