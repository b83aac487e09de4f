/*
 * Runs the whole audio system on a small bank written to a scratch folder, without a real device:
 * each test pulls frames straight from the core system's mixer. The usual path is LoadTestBank,
 * then Started, which looks up an event, creates an instance and starts it, then NextFrame to hear
 * the result. The sounds hold one constant value, so a single frame tells which of them play and
 * how loud. Debug notes collect in a string, where tests look for the reported problems.
 */
#include "platform/audio/StudioSystem.hpp"

#include "common/ScratchFolder.hpp"
#include "common/WaveFileBytes.hpp"
#include "platform/os/DebugOutput.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::AudioCall;
using Platform::AudioResult;
using Platform::EventDescription;
using Platform::EventInstance;
using Platform::PlaybackState;
using Platform::SoundBank;
using Platform::StudioSystem;

constexpr int32_t OutputRate = 48000;  // of the recording output the tests run with

// A sound of frames frames that all hold value (a 16-bit sample).
std::string Constant(int16_t value, size_t frames = 1000, uint32_t rate = OutputRate) {
    // A constant sound gives the same output at any position, so tests need not track how far a
    // voice has moved. The value is heard divided by 32768: 8192 as 0.25 and 16384 as 0.5.
    return TestSupport::Pcm16WaveFile(rate, std::vector<int16_t>(frames, value));
}

// An initialised system beside a folder "Banks" of a bank "Test.bank": a loop, a one-shot of
// a second (time passes for the output's voices at every update), a music whose "Music" parameter chooses a louder sound from 4, and an event
// whose file is missing. Debug notes are kept.
class StudioSystemTest : public testing::Test {
protected:
    void SetUp() override {
        folder.Write("Banks/Test.bank",
                     "event:/Loop = quarter.wav loop\n"
                     "event:/Once = short.wav\n"
                     "event:/Music = quarter.wav loop\n"
                     "event:/Music @ Music 4 = half.wav loop\n"
                     "event:/Missing = missing.wav\n");
        folder.Write("Banks/quarter.wav", Constant(8192));
        folder.Write("Banks/half.wav", Constant(16384));
        // 100 frames at 100 frames per second last one second, or 48000 frames of output.
        folder.Write("Banks/short.wav", Constant(8192, 100, 100));
        // Set before Initialize, so that notes made there are kept as well.
        Platform::SetDebugOutputSink([this](const char* text) { notes += text; });
        ASSERT_EQ(system->Initialize(32), AudioResult::Ok);
        system->GetCoreSystem(core);
    }

    // The sink writes to notes through this fixture. As notes is destroyed before system, the sink
    // has to go before either does.
    void TearDown() override { Platform::SetDebugOutputSink(nullptr); }

    SoundBank* LoadTestBank() {
        SoundBank* bank = nullptr;
        EXPECT_EQ(system->LoadBankFile("Banks\\Test.bank", bank), AudioResult::Ok) << notes;
        return bank;
    }

    // Checks with EXPECT because ASSERT cannot be used in a function that returns a value. The
    // result is only a handle: dropping it does not stop the sound.
    EventInstance Started(const std::string& path) {
        EventDescription* description = nullptr;
        EXPECT_EQ(system->GetEvent(path, description), AudioResult::Ok);
        EventInstance instance;
        EXPECT_EQ(description->CreateInstance(instance), AudioResult::Ok);
        EXPECT_EQ(instance.Start(), AudioResult::Ok);
        return instance;
    }

    // The left side of the next frame of output.
    float NextFrame() {
        // Mixing the frame also moves every playing voice one frame on.
        float frame[2];
        core->GetMixer().Mix(frame, 1);
        return frame[0];
    }

    PlaybackState StateOf(const EventInstance& instance) {
        // Starts as Playing, so a call that writes nothing cannot pass for Stopped.
        PlaybackState state = PlaybackState::Playing;
        EXPECT_EQ(instance.GetPlaybackState(state), AudioResult::Ok);
        return state;
    }

    // Members are built in this order: the working directory needs the folder's path, so the
    // folder comes first.
    TestSupport::ScratchFolder folder{"studio"};
    TestSupport::WorkingDirectory inside{folder.Path()};
    // Held by pointer so that a test can destroy the system before its handles.
    std::unique_ptr<StudioSystem> system = std::make_unique<StudioSystem>();
    Platform::CoreSystem* core = nullptr;
    std::string notes;
};

TEST_F(StudioSystemTest, FindsTheEventsOfALoadedBankByExactPathAndTellsOneShotsFromLoops) {
    ASSERT_NE(LoadTestBank(), nullptr);
    EventDescription* description = nullptr;
    bool oneShot = false;

    ASSERT_EQ(system->GetEvent("event:/Once", description), AudioResult::Ok);
    description->IsOneshot(oneShot);
    EXPECT_TRUE(oneShot);
    ASSERT_EQ(system->GetEvent("event:/Music", description), AudioResult::Ok);
    description->IsOneshot(oneShot);
    EXPECT_FALSE(oneShot);
    EXPECT_EQ(system->GetEvent("event:/once", description), AudioResult::EventNotFound);
    // The failed lookup also clears the pointer, which still held the music's description.
    EXPECT_EQ(description, nullptr);
}

TEST_F(StudioSystemTest, ABankThatCannotBeLoadedIsReportedAndLoadsNothing) {
    // Both banks begin with a good line and fail on the second, one by its syntax and one by
    // repeating an event of the test bank. This shows whether the first event is wrongly kept.
    folder.Write("Banks/Bad.bank", "event:/Fine = a.wav\nevent:/Broken a.wav\n");
    folder.Write("Banks/Again.bank", "event:/Other = a.wav\nevent:/Loop = a.wav\n");
    ASSERT_NE(LoadTestBank(), nullptr);
    // The path in lower case still finds Test.bank, so it is refused for its events and not as a
    // missing file.
    const std::pair<const char*, AudioResult> cases[] = {
        {"Banks/None.bank", AudioResult::FileNotFound},
        {"Banks/Bad.bank", AudioResult::FileBad},
        {"banks/test.bank", AudioResult::EventAlreadyLoaded},
        {"Banks/Again.bank", AudioResult::EventAlreadyLoaded},
    };
    for (const auto& [path, expected] : cases) {
        SoundBank* bank = nullptr;
        EXPECT_EQ(system->LoadBankFile(path, bank), expected) << path;
        EXPECT_EQ(bank, nullptr) << path;
    }
    EventDescription* description = nullptr;
    EXPECT_EQ(system->GetEvent("event:/Fine", description), AudioResult::EventNotFound);
    EXPECT_EQ(system->GetEvent("event:/Other", description), AudioResult::EventNotFound);
    EXPECT_NE(notes.find("Sound bank \"Banks/Bad.bank\": line 2: no '=' between the event and its sound file\n"), std::string::npos)
        << notes;

    StudioSystem uninitialised;
    SoundBank* bank = nullptr;
    // The file exists, so the result comes from the Initialize call left out here.
    EXPECT_EQ(uninitialised.LoadBankFile("Banks/Test.bank", bank), AudioResult::NotInitialized);
}

TEST_F(StudioSystemTest, AMissingSoundFileIsReportedAndLeavesOnlyItsEventSilent) {
    SoundBank* bank = LoadTestBank();
    // The bank itself loaded without complaint: a missing sound shows only once sample data is
    // loaded.
    EXPECT_EQ(bank->LoadSampleData(), AudioResult::FileNotFound);
    EXPECT_NE(notes.find("\"missing.wav\": file not found"), std::string::npos) << notes;

    EventDescription* description = nullptr;
    system->GetEvent("event:/Missing", description);
    EventInstance missing;
    description->CreateInstance(missing);
    EXPECT_EQ(missing.Start(), AudioResult::FileNotFound);
    EXPECT_EQ(StateOf(missing), PlaybackState::Stopped);
    Started("event:/Loop");
    // The loop sounds although its bank's sample data loaded with an error.
    EXPECT_EQ(NextFrame(), 0.25f);
}

TEST_F(StudioSystemTest, AnInstancePlaysItsSoundAndAReleasedOneIsFreedOnceItHasStopped) {
    LoadTestBank();  // the sample data is loaded by the first start
    EventInstance once = Started("event:/Once");
    EventInstance loop = Started("event:/Loop");
    loop.SetVolume(2.0f);
    // 0.25 from the one-shot and 0.25 * 2 from the loop.
    EXPECT_EQ(NextFrame(), 0.75f);

    // Releasing a playing instance does not cut it off; the Update after its end frees it.
    EXPECT_EQ(once.Release(), AudioResult::Ok);
    system->Update();
    EXPECT_TRUE(once.IsValid());  // still playing
    // One second of output, as long as the whole sound, so the one-shot is over.
    core->GetMixer().Advance(OutputRate);
    system->Update();
    EXPECT_FALSE(once.IsValid());
    EXPECT_EQ(once.SetVolume(1.0f), AudioResult::InvalidHandle);

    EXPECT_EQ(loop.Stop(Platform::StopMode::Immediate), AudioResult::Ok);
    EXPECT_EQ(StateOf(loop), PlaybackState::Stopped);
    EXPECT_EQ(NextFrame(), 0.0f);
    EXPECT_EQ(loop.Start(), AudioResult::Ok);
    // An instance that was stopped but not released can start again, and keeps its volume of 2.
    EXPECT_EQ(NextFrame(), 0.5f);
    loop.Stop(Platform::StopMode::AllowFadeOut);
    loop.Release();
    // Freed without an Update, as it had already stopped when it was released.
    EXPECT_FALSE(loop.IsValid());
    EXPECT_EQ(system->GetLiveInstanceCount(), 0u);
}

TEST_F(StudioSystemTest, TheParameterChoosesTheSoundAndBadValuesAreRefused) {
    LoadTestBank();
    EventInstance music = Started("event:/Music");
    // With no value set yet, the base line's sound plays.
    EXPECT_EQ(NextFrame(), 0.25f);

    // The threshold itself counts: exactly 4 chooses the louder sound. The change is heard without
    // a new start, and a value below 4 brings the base sound back.
    EXPECT_EQ(music.SetParameterValue("Music", 4.0f), AudioResult::Ok);
    EXPECT_EQ(NextFrame(), 0.5f);
    EXPECT_EQ(music.SetParameterValue("Music", 1.0f), AudioResult::Ok);
    EXPECT_EQ(NextFrame(), 0.25f);

    // Parameter names, like event paths, must match in case.
    EXPECT_EQ(music.SetParameterValue("music", 4.0f), AudioResult::ParameterNotFound);
    EXPECT_EQ(music.SetParameterValue("Music", std::numeric_limits<float>::quiet_NaN()), AudioResult::InvalidParameter);
    EXPECT_EQ(music.SetPitch(-1.0f), AudioResult::InvalidParameter);
    EXPECT_EQ(music.SetVolume(std::numeric_limits<float>::infinity()), AudioResult::InvalidParameter);
    EXPECT_EQ(Started("event:/Loop").SetParameterValue("Music", 4.0f), AudioResult::ParameterNotFound);
    // The music still at 0.25 plus the loop started just above: the refused values changed
    // nothing.
    EXPECT_EQ(NextFrame(), 0.5f);

    // A stopped instance keeps its value for its next start.
    music.Stop(Platform::StopMode::Immediate);
    music.SetParameterValue("Music", 5.0f);
    music.Start();
    // 5 is past the threshold of 4, so the music gives 0.5, and the loop adds 0.25.
    EXPECT_EQ(NextFrame(), 0.75f);
}

TEST_F(StudioSystemTest, TheMasterGroupPausesAndScalesEverythingAndTheCallsAreRecorded) {
    LoadTestBank();
    Platform::ChannelGroup* master = nullptr;
    core->GetMasterChannelGroup(master);
    EventInstance loop = Started("event:/Loop");

    master->SetVolume(0.5f);
    EXPECT_EQ(NextFrame(), 0.125f);
    master->SetPaused(true);
    EXPECT_EQ(NextFrame(), 0.0f);
    master->SetPaused(false);
    loop.SetPaused(true);
    EXPECT_EQ(NextFrame(), 0.0f);

    ASSERT_NE(system->GetRecording(), nullptr);
    std::vector<std::string> calls;
    for (const Platform::AudioCallRecord& record : system->GetRecording()->Calls()) {
        // Each record becomes one line of text: call, target, instance number and value, the value
        // with the six decimals of std::to_string.
        calls.push_back(std::to_string(static_cast<int>(record.call)) + " " + record.target + " " + std::to_string(record.instance) +
                        " " + std::to_string(record.value));
    }
    const auto call = [](AudioCall kind, const std::string& rest) { return std::to_string(static_cast<int>(kind)) + " " + rest; };
    // The sample data is loaded inside the first Start, so its record follows that of Start. Calls
    // that concern no instance carry the number 0, and pausing is recorded as 1 or 0.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         call(AudioCall::LoadBankFile, "Banks\\Test.bank 0 0.000000"),
                         call(AudioCall::GetEvent, "event:/Loop 0 0.000000"),
                         call(AudioCall::CreateInstance, "event:/Loop 1 0.000000"),
                         call(AudioCall::Start, "event:/Loop 1 0.000000"),
                         call(AudioCall::LoadSampleData, "Banks/Test.bank 0 0.000000"),
                         call(AudioCall::SetGroupVolume, "master 0 0.500000"),
                         call(AudioCall::SetGroupPaused, "master 0 1.000000"),
                         call(AudioCall::SetGroupPaused, "master 0 0.000000"),
                         call(AudioCall::SetPaused, "event:/Loop 1 1.000000"),
                     }));
}

TEST_F(StudioSystemTest, HandlesOutliveTheirInstancesBanksAndSystem) {
    LoadTestBank();
    EventInstance loop = Started("event:/Loop");
    EXPECT_EQ(system->UnloadAll(), AudioResult::Ok);
    EXPECT_FALSE(loop.IsValid());
    // A handle whose instance is gone answers InvalidHandle, so callers may keep it past an
    // unload.
    EXPECT_EQ(loop.Stop(Platform::StopMode::Immediate), AudioResult::InvalidHandle);
    EXPECT_EQ(NextFrame(), 0.0f);

    // The bank can be loaded again, and its instances die with the system.
    LoadTestBank();
    EventInstance again = Started("event:/Loop");
    // From here on core must not be used, so the remaining checks go through handles alone.
    system.reset();
    EXPECT_FALSE(again.IsValid());
    EXPECT_EQ(again.Release(), AudioResult::InvalidHandle);
    EXPECT_EQ(EventInstance().Start(), AudioResult::InvalidHandle);
}

}  // namespace
