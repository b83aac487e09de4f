/*
 * Checks the sound manager from start-up to shutdown against a list of recorded audio calls.
 * Initialize reads GUIDs.txt, loads the banks and learns the events named there; Play then finds
 * an event by its path and ties the new instance to the caller's SoundPlayState, on which Stop,
 * SetVolume and the like work. The manager also remembers the event played last, and that decides
 * whether a looping event is started again. Depending on their kind, failures show up in messages,
 * in the debug output or on stderr.
 */
#include "SoundTestSupport.hpp"

#include "presentation/sound/SoundPlayState.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::AudioCall;
using namespace SoundTest;

using Strings = std::vector<std::string>;

// This is the text for a failed call that concerns no file, such as SetParameter below. A bank
// that cannot be loaded gets its path inserted after "Sound:".
const std::string ManagerError = "Error: Sound: ERROR: Could not create Sound System. Error in SoundManager";

class SoundManagerTest : public SoundFolderTest {};

TEST_F(SoundManagerTest, LoadsTheListedBanksThenTheStringsBankAndKeepsEachEventUnderItsPathAfterEventColonSlash) {
    // Written on Windows: CR LF line ends; a line without a marker is skipped.
    WriteGuidList(
        "{4ce2f1a0-0000-0000-0000-000000000001} bank:/Master Bank\r\n"
        "a line about nothing\r\n"
        "{4ce2f1a0-0000-0000-0000-000000000002} event:/Music/LevelOneMusic\r\n"
        "{4ce2f1a0-0000-0000-0000-000000000004} event:/Merrisel SFX/Jump\r\n");
    Start();

    // The strings bank is not in the list and is loaded after the listed banks. Files are opened
    // with backslash paths, while the sample data calls name the same banks with forward slashes.
    EXPECT_EQ(Calls(AudioCall::LoadBankFile),
              (Strings{"Assets\\Sound Banks\\Master Bank.bank 0", "Assets\\Sound Banks\\Master Bank.strings.bank 0"}));
    EXPECT_EQ(Calls(AudioCall::LoadSampleData),
              (Strings{"Assets/Sound Banks/Master Bank.bank 0", "Assets/Sound Banks/Master Bank.strings.bank 0"}));
    EXPECT_EQ(Calls(AudioCall::CreateChannelGroup), (Strings{"Music 0", "SFX 0", "MenuSFX 0"}));
    // gtest evaluates the streamed part only when the check fails, so front is not called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();

    SoundPlayState music;
    SoundPlayState jump;
    manager.Play(LevelMusic, &music);
    manager.Play(Jump, &jump);
    manager.Play(TitleMusic, &music);  // in the bank, not in the list
    // Three Play calls give two instances: events are known only through the list, so the title
    // music creates nothing.
    EXPECT_EQ(Calls(AudioCall::CreateInstance), (Strings{"event:/Music/LevelOneMusic #1 0", "event:/Merrisel SFX/Jump #2 0"}));
}

TEST_F(SoundManagerTest, AnEmptyGuidListStillLoadsTheStringsBankAndKnowsNoEvent) {
    WriteGuidList("");
    Start();

    EXPECT_EQ(Calls(AudioCall::LoadBankFile), Strings{"Assets\\Sound Banks\\Master Bank.strings.bank 0"});
    SoundPlayState record;
    manager.Play(LevelMusic, &record);
    EXPECT_TRUE(Calls(AudioCall::CreateInstance).empty());
}

TEST_F(SoundManagerTest, WithoutAGuidListStartUpFailsAndLoadsNoBank) {
    std::filesystem::remove(folder.Path() / "Assets/Sound Banks/GUIDs.txt");
    testing::internal::CaptureStderr();
    // Called directly because a false result is expected here. The reason goes to stderr and not
    // to messages.
    EXPECT_FALSE(manager.Initialize());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Assets/Sound Banks/GUIDs.txt: GUIDs.txt file cannot be open!\n");
    EXPECT_TRUE(Calls(AudioCall::LoadBankFile).empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(SoundManagerTest, TheLoopingEventPlayedLastIsNotStartedAgainUntilAOneShotPlays) {
    Start();
    SoundPlayState first;
    SoundPlayState second;
    SoundPlayState effect;

    manager.Play(LevelMusic, &first);
    manager.Play(LevelMusic, &second);
    EXPECT_EQ(Calls(AudioCall::Start), Strings{"event:/Music/LevelOneMusic #1 0"});
    EXPECT_TRUE(first.looping);
    // The ignored request leaves second without an instance, so a Stop on it could not end the
    // music that first started.
    EXPECT_FALSE(second.looping);
    EXPECT_FALSE(second.instance.IsValid());

    manager.Play(Jump, &effect);
    // The jump is now the event played last, so the level music starts again as #3 although
    // nothing has stopped #1.
    manager.Play(LevelMusic, &second);
    EXPECT_EQ(Calls(AudioCall::Start),
              (Strings{"event:/Music/LevelOneMusic #1 0", "event:/Merrisel SFX/Jump #2 0", "event:/Music/LevelOneMusic #3 0"}));
    // A one-shot frees itself when it ends; its record is not looping.
    EXPECT_EQ(Calls(AudioCall::Release), Strings{"event:/Merrisel SFX/Jump #2 0"});
    EXPECT_FALSE(effect.looping);
}

TEST_F(SoundManagerTest, StopEndsOnlyALoopingSoundOnceAndLetsItBePlayedAgain) {
    Start();
    SoundPlayState effect;
    SoundPlayState music;
    manager.Play(Jump, &effect);
    // The one-shot was already released when it was played, so there is nothing to stop.
    manager.Stop(&effect);
    EXPECT_TRUE(Calls(AudioCall::Stop).empty());

    manager.Play(LevelMusic, &music);
    manager.Stop(&music);
    // The first Stop clears the record, which turns this one into a no-op; otherwise #2 would be
    // stopped and released twice.
    manager.Stop(&music);
    EXPECT_EQ(Calls(AudioCall::Stop), Strings{"event:/Music/LevelOneMusic #2 0"});
    EXPECT_EQ(Calls(AudioCall::Release), (Strings{"event:/Merrisel SFX/Jump #1 0", "event:/Music/LevelOneMusic #2 0"}));
    EXPECT_FALSE(music.looping);
    EXPECT_FALSE(music.instance.IsValid());

    manager.Play(LevelMusic, &music);
    // Stop also makes the manager forget the event played last, or this request for the same event
    // would be ignored.
    EXPECT_EQ(Calls(AudioCall::Start).back(), "event:/Music/LevelOneMusic #3 0");
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(SoundManagerTest, MuteAllTogglesTheMasterVolumeBetweenZeroAndSevenTenthsAndPausingHoldsEverything) {
    Start();
    manager.ToggleMuteAll();
    EXPECT_EQ(manager.GetMasterVolume(), 0.0f);
    manager.ToggleMuteAll();
    EXPECT_EQ(manager.GetMasterVolume(), 0.7f);
    EXPECT_EQ(Calls(AudioCall::SetGroupVolume), (Strings{"master 0", "master 0.7"}));

    manager.PauseAll();
    manager.UnpauseAll();
    // Pausing acts on the master group, with 1 for paused and 0 for running, so no single instance
    // has to be visited.
    EXPECT_EQ(Calls(AudioCall::SetGroupPaused), (Strings{"master 1", "master 0"}));
}

TEST_F(SoundManagerTest, VolumeAndPitchOfARecordWithoutSoundWaitForItsNextPlay) {
    Start();
    SoundPlayState record;
    manager.SetVolume(0.25f, &record);
    manager.SetPitch(1.5f, &record);
    // Unlike volume and pitch, a parameter or a resume is not kept in the record. Without an
    // instance both are dropped, which is why they are repeated after Play and appear once in the
    // calls.
    manager.SetParameter(&record, "Music", 4.0f);
    manager.Resume(&record);
    EXPECT_EQ(record.volume, 0.25f);
    EXPECT_EQ(record.pitch, 1.5f);
    EXPECT_TRUE(Calls(AudioCall::SetVolume).empty());
    EXPECT_TRUE(Calls(AudioCall::SetParameterValue).empty());

    manager.Play(LevelMusic, &record);
    manager.SetParameter(&record, "Music", 4.0f);
    manager.Resume(&record);
    EXPECT_EQ(Calls(AudioCall::SetPitch), Strings{"event:/Music/LevelOneMusic #1 1.5"});
    EXPECT_EQ(Calls(AudioCall::SetVolume), Strings{"event:/Music/LevelOneMusic #1 0.25"});
    EXPECT_EQ(Calls(AudioCall::SetParameterValue), Strings{"event:/Music/LevelOneMusic #1 Music 4"});
    EXPECT_EQ(Calls(AudioCall::SetPaused), Strings{"event:/Music/LevelOneMusic #1 0"});
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(SoundManagerTest, AudioFailuresAreReportedOnceWithTheirFileAndTheGameGoesOn) {
    // Missing Bank cannot be read, and Unknown and Lost are in no loaded bank; LevelOneMusic still
    // has to work.
    WriteGuidList(
        "{1} bank:/Master Bank\n"
        "{2} bank:/Missing Bank\n"
        "{3} event:/Music/LevelOneMusic\n"
        "{4} event:/Music/Unknown\n"
        "{5} event:/Music/Lost\n");
    std::string notes;
    Platform::SetDebugOutputSink([&notes](const char* text) { notes += text; });
    Start();
    // The sink writes to the local notes, so it is removed before that string goes out of scope.
    Platform::SetDebugOutputSink(nullptr);
    // Only the unreadable bank produces a message. Its cause and the list of unknown events go to
    // the debug output.
    EXPECT_EQ(messages, Strings{"Error: Sound: Assets/Sound Banks/Missing Bank.bank: ERROR: Could not create Sound System. Error in SoundManager"});
    EXPECT_EQ(notes,
              "Sound bank \"Assets/Sound Banks/Missing Bank.bank\": cannot be read\n"
              "\nAssets/Sound Banks/GUIDs.txt: these events are in no bank that loaded, and play nothing: \"event:/Music/Unknown\", "
              "\"event:/Music/Lost\".\n\n");

    // An event that the banks do not have plays nothing, says nothing more, and counts as one-shot.
    messages.clear();
    SoundPlayState record;
    manager.Play(LevelMusic, &record);
    manager.Play("Music/Unknown", &record);
    manager.Play("Music/NotListed", &record);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_FALSE(record.instance.IsValid());
    manager.Play(LevelMusic, &record);
    // Had the unknown events not counted as one-shots, LevelMusic would still be the event played
    // last, its second request would be ignored and the count would be 1.
    EXPECT_EQ(Calls(AudioCall::Start).size(), 2u);

    messages.clear();
    // The record holds a valid instance again, so the call reaches the audio layer and its failure
    // is reported.
    manager.SetParameter(&record, "Speed", 1.0f);
    EXPECT_EQ(messages, Strings{ManagerError});
}

TEST_F(SoundManagerTest, AfterShutDownNothingPlaysAndStoppingAnUnloadedSoundIsQuiet) {
    Start();
    SoundPlayState music;
    manager.Play(LevelMusic, &music);
    manager.Shutdown();
    EXPECT_EQ(Calls(AudioCall::UnloadAll).size(), 1u);

    // The record was filled before shutdown, and its instance went away with the banks. Stop has
    // to notice this and make neither a call nor a message.
    manager.Stop(&music);
    SoundPlayState later;
    // A different event from the one played last, so it is the shutdown that keeps it silent and
    // not the rule against repeating a looping event.
    manager.Play(TitleMusic, &later);
    EXPECT_FALSE(later.instance.IsValid());
    EXPECT_TRUE(Calls(AudioCall::Stop).empty());
    EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
