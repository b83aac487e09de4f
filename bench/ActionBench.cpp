// Frames of body-part animation as the animator plays it: 15 parts, each a looping sequence of
// keyframe groups of five linear tweens of its transform, 1/90 s per keyframe, advanced at 60
// frames a second. Compare with HandTweenFrames, the same 75 values moved by a plain loop of
// linear interpolations per frame.
#include "engine/objects/Vec3.hpp"
#include "gameplay/actions/Action.hpp"
#include "gameplay/actions/ActionGroup.hpp"
#include "gameplay/actions/ActionSequence.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int Parts = 15;
constexpr int Keyframes = 12;
// A keyframe lasts 1/90 s and a frame 1/60 s, so each update covers one and a half keyframes and
// has to cross from one group into another. The 12 keyframes last 12/90 s, so a sequence loops
// every 8 frames.
constexpr float KeyframeLength = 1.0f / 90.0f;
constexpr float Frame = 1.0f / 60.0f;

struct PartPose {
    Vec3 translation;
    Vec3 rotation;
    Vec3 scale;
};

void ActionFrames(benchmark::State& state) {
    // Sized once and never resized, because the tweens below keep raw pointers into its elements.
    // It is declared before the sequences, so it is destroyed after them.
    std::vector<PartPose> poses(Parts);
    std::vector<std::unique_ptr<ActionSequence>> sequences;
    for (PartPose& pose : poses) {
        auto sequence = std::make_unique<ActionSequence>();
        sequence->ClearActions = false;
        sequence->Looping = true;
        for (int keyframe = 0; keyframe < Keyframes; ++keyframe) {
            const float k = static_cast<float>(keyframe);
            ActionGroup* group = Action::Group(sequence.get());
            // Keyframe 3, for example, aims at translation (3, -3), a z rotation of 30 and a scale
            // of (4, -2).
            Action::PointerProperty(group, &pose.translation.x, k, KeyframeLength, 0);
            Action::PointerProperty(group, &pose.translation.y, -k, KeyframeLength, 0);
            Action::PointerProperty(group, &pose.rotation.z, k * 10.0f, KeyframeLength, 0);
            Action::PointerProperty(group, &pose.scale.x, 1.0f + k, KeyframeLength, 0);
            Action::PointerProperty(group, &pose.scale.y, 1.0f - k, KeyframeLength, 0);
        }
        // Moving the unique_ptr leaves the ActionSequence itself at the same heap address.
        sequences.push_back(std::move(sequence));
    }
    for (auto _ : state) {
        for (const std::unique_ptr<ActionSequence>& sequence : sequences) {
            sequence->Update(Frame);
        }
        // Lets the address of the poses escape, so the compiler has to keep the writes made
        // through the pointers.
        benchmark::DoNotOptimize(poses.data());
    }
}
BENCHMARK(ActionFrames);

void HandTweenFrames(benchmark::State& state) {
    struct Tween {
        float* target;
        float start, end, elapsed;
    };
    std::vector<PartPose> poses(Parts);
    std::vector<Tween> tweens;
    for (PartPose& pose : poses) {
        for (float* value : {&pose.translation.x, &pose.translation.y, &pose.rotation.z, &pose.scale.x, &pose.scale.y}) {
            tweens.push_back({value, 0.0f, 1.0f, 0.0f});
        }
    }
    for (auto _ : state) {
        for (Tween& tween : tweens) {
            *tween.target = tween.start + (tween.end - tween.start) * (tween.elapsed / KeyframeLength);
            tween.elapsed += Frame;
            // Frame is longer than KeyframeLength, so an elapsed time of 0 becomes 1/60 and passes
            // 1/90 in the same step: the target takes its start value, then its end value, and the
            // tween begins again.
            if (tween.elapsed >= KeyframeLength) {
                *tween.target = tween.end;
                tween.elapsed = 0.0f;
            }
        }
        benchmark::DoNotOptimize(poses.data());
    }
}
BENCHMARK(HandTweenFrames);

}  // namespace
