// Scripts play sounds through bound emitters; what reaches the sound system is read from the
// recording of its headless output.

#include "engine/app/Engine.hpp"
#include "platform/audio/AudioRecording.hpp"
#include "platform/audio/StudioSystem.hpp"
#include "presentation/sound/SoundManager.hpp"
#include "scripting/BindingProgram.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Platform::AudioCall;
using Strings = std::vector<std::string>;

// The calls made on event instances, each as "<call> <event> #<instance> <value>".
Strings InstanceCalls(const Engine& engine) {
    static const struct {
        AudioCall call;
        const char* name;
    } Kinds[] = {
        {AudioCall::CreateInstance, "create"}, {AudioCall::Start, "start"},         {AudioCall::Stop, "stop"},
        {AudioCall::Release, "release"},       {AudioCall::SetPaused, "paused"},    {AudioCall::SetVolume, "volume"},
        {AudioCall::SetPitch, "pitch"},        {AudioCall::SetParameterValue, "parameter"},
    };
    Strings calls;
    for (const Platform::AudioCallRecord& record : engine.sound->GetStudioSystem()->GetRecording()->Calls()) {
        for (const auto& kind : Kinds) {
            if (record.call == kind.call) {
                char value[32];
                std::snprintf(value, sizeof value, "%g", record.value);
                calls.push_back(std::string(kind.name) + " " + record.target + " #" + std::to_string(record.instance) + " " + value);
            }
        }
    }
    return calls;
}

// Plays the program for the frames and gives the instance calls made up to the end of the last.
Strings PlayAndRecord(const std::string& program, int frames) {
    Strings calls;
    ScriptTest::PlayBindingProgram(program, frames, [&](Engine& engine, int frame) {
        if (frame == frames) calls = InstanceCalls(engine);
    });
    return calls;
}

TEST(SoundBindingsTest, EmitterCallsReachTheSoundSystemWithTheirPlayStateAndLoopingRule) {
    const Strings calls = PlayAndRecord("Sound", 2);
    EXPECT_EQ(calls, (Strings{
                         // The one-shot, released at its start to end by itself; Stop leaves it alone.
                         "create event:/Merrisel SFX/Jump #1 0",
                         "pitch event:/Merrisel SFX/Jump #1 1",
                         "volume event:/Merrisel SFX/Jump #1 1",
                         "start event:/Merrisel SFX/Jump #1 0",
                         "release event:/Merrisel SFX/Jump #1 0",
                         // Pitch and volume for the playing sound, then the next starts with them.
                         "pitch event:/Merrisel SFX/Jump #1 2",
                         "volume event:/Merrisel SFX/Jump #1 0.5",
                         "create event:/Merrisel SFX/Laser #2 0",
                         "pitch event:/Merrisel SFX/Laser #2 2",
                         "volume event:/Merrisel SFX/Laser #2 0.5",
                         "start event:/Merrisel SFX/Laser #2 0",
                         "release event:/Merrisel SFX/Laser #2 0",
                         "paused event:/Merrisel SFX/Laser #2 0",
                         // The music once; Stop ends it, and then the other emitter starts it.
                         "create event:/Music/TitleScreenMusic #3 0",
                         "pitch event:/Music/TitleScreenMusic #3 2",
                         "volume event:/Music/TitleScreenMusic #3 0.5",
                         "start event:/Music/TitleScreenMusic #3 0",
                         "stop event:/Music/TitleScreenMusic #3 0",
                         "release event:/Music/TitleScreenMusic #3 0",
                         "create event:/Music/TitleScreenMusic #4 0",
                         "pitch event:/Music/TitleScreenMusic #4 1",
                         "volume event:/Music/TitleScreenMusic #4 1",
                         "start event:/Music/TitleScreenMusic #4 0",
                         // The other emitter's one-shot after its music: Stop ends the one-shot.
                         "create event:/Menu SFX/MouseClick #5 0",
                         "pitch event:/Menu SFX/MouseClick #5 1",
                         "volume event:/Menu SFX/MouseClick #5 1",
                         "start event:/Menu SFX/MouseClick #5 0",
                         "release event:/Menu SFX/MouseClick #5 0",
                         "stop event:/Menu SFX/MouseClick #5 0",
                         "release event:/Menu SFX/MouseClick #5 0",
                         // Initialize: the starting sound with the play state, then at Volume.
                         "create event:/Music/LevelOneMusic #6 0",
                         "pitch event:/Music/LevelOneMusic #6 2",
                         "volume event:/Music/LevelOneMusic #6 0.5",
                         "start event:/Music/LevelOneMusic #6 0",
                         "volume event:/Music/LevelOneMusic #6 0.2",
                     }));
}

TEST(SoundBindingsTest, CallsWithNothingToActOnDoNothingAndAnEmitterOfADestroyedObjectIsNull) {
    const Strings calls = PlayAndRecord("SoundHostile", 3);
    EXPECT_EQ(calls, Strings{});
}

}  // namespace
