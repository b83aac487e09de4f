/*
 * Checks that pad states recorded during a level come back as the same messages when the recording
 * is played. RunLevel drives the fixed session through an InputManager and collects the message
 * text, while ReadRecords loads the file so the raw pad states can be compared too. Tests pick a
 * mode by writing through recordInput and playbackInput, which point into the settings store. The
 * file name is the level name plus Playback.json, relative to the working directory, so recording
 * and playback of one level share one file.
 */
#include "InputTestSupport.hpp"

#include "common/ScratchFolder.hpp"
#include "engine/data/JSONLoader.hpp"
#include "engine/data/Settings.hpp"
#include "platform/os/MessageBox.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace InputTest;
using namespace Platform;

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

// A pad session over eight frames: buttons going down and up together, sticks crossing their
// dead zones, triggers below and above the threshold.
const std::vector<XINPUT_GAMEPAD> Session{
    {},
    {.wButtons = XINPUT_GAMEPAD_A},
    {.wButtons = XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_DPAD_RIGHT, .sThumbLX = 32767},
    {.wButtons = XINPUT_GAMEPAD_DPAD_RIGHT, .bLeftTrigger = 30, .sThumbLX = 16000, .sThumbLY = -9000},
    {.bLeftTrigger = 31, .bRightTrigger = 255, .sThumbRX = -32768, .sThumbRY = 8000},
    {.wButtons = XINPUT_GAMEPAD_Y | XINPUT_GAMEPAD_START},
    {.sThumbLY = 7000},
    {},
};

// The settings store of the game with both recording switches off, and a scratch folder as the
// working directory, where the recordings go.
class InputRecordingTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        settings = std::make_unique<Settings>();
        GlobalSettings = settings.get();
        // GetBool hands back pointers into the store, so a later write through them changes the
        // setting itself. A failed lookup here is fatal, and gtest then skips the test body, which
        // would dereference null.
        ASSERT_TRUE(settings->GetBool("Record Input", recordInput));
        ASSERT_TRUE(settings->GetBool("Playback Input", playbackInput));
        *recordInput = false;
        *playbackInput = false;
        workingDirectory = std::make_unique<TestSupport::WorkingDirectory>(folder.Path());
        Platform::SetMessageBoxSink([this](const char* text, const char*) { boxes.push_back(text); });
    }

    void TearDown() override {
        // The sink captures this, and GlobalSettings points at an object the fixture owns, so both
        // are cleared before the fixture is destroyed.
        Platform::SetMessageBoxSink(nullptr);
        workingDirectory.reset();
        GlobalSettings = nullptr;
        InputFixture::TearDown();
    }

    // Runs the session's frames through a fresh input system while the level levelName runs,
    // feeding pad 0 the session, and returns every message in full.
    Lines RunLevel(const std::string& levelName) {
        InputManager input;
        EXPECT_TRUE(input.Initialize());
        // Both calls use the same file, so playback has to open the old recording before the
        // recorder starts it anew. The test with both switches on depends on this order.
        input.StartPlayback(levelName);
        input.StartRecording(levelName);
        Lines messages;
        for (const XINPUT_GAMEPAD& pad : Session) {
            source.SetPad(0, pad);
            Frame(input);
            // Frame empties the log before each update, so the lines are gathered here or only the
            // last frame's would remain.
            messages.insert(messages.end(), log.full.begin(), log.full.end());
        }
        input.StopPlayback();
        input.StopRecording();
        return messages;
    }

    static std::vector<XINPUT_GAMEPAD> ReadRecords(const std::string& path) {
        JSONLoader loader;
        // EXPECT is used because gtest's ASSERT macros return without a value and do not compile
        // in a function that returns one.
        EXPECT_TRUE(loader.Open(path.c_str(), JSONGrammar::Recording));
        std::vector<XINPUT_GAMEPAD> records;
        for (XINPUT_GAMEPAD pad{}; loader.ReadNextGamepad(pad);) {
            records.push_back(pad);
        }
        loader.Close();
        return records;
    }

    std::unique_ptr<Settings> settings;
    bool* recordInput = nullptr;
    bool* playbackInput = nullptr;
    TestSupport::ScratchFolder folder{"input"};
    std::unique_ptr<TestSupport::WorkingDirectory> workingDirectory;
    Lines boxes;
};

TEST_F(InputRecordingTest, ARecordedLevelPlaysBackFrameForFrameWithTheSameMessages) {
    source.SetPadConnected(0, true);
    *recordInput = true;
    const Lines recorded = RunLevel("Level1");
    EXPECT_EQ(ReadRecords("Level1Playback.json"), Session);
    // More messages than the eight frames rules out that the comparison below passes on two empty
    // logs.
    ASSERT_GT(recorded.size(), Session.size());

    *recordInput = false;
    *playbackInput = true;
    // With the pad disconnected, equal messages can only come from the file.
    source.SetPadConnected(0, false);
    const int readsBefore = source.PadReadCount(0);
    EXPECT_EQ(RunLevel("Level1"), recorded);
    EXPECT_EQ(source.PadReadCount(0), readsBefore) << "no pad is read while playing back";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(InputRecordingTest, PlaybackPastTheEndAndAMissingFileGivePadZeroAtRest) {
    folder.Write("ShortPlayback.json", "{\n\t{\n\"wButtons\": 4096\n\t}\n");  // cut off: no closing brace
    *playbackInput = true;
    InputManager input;
    ASSERT_TRUE(input.Initialize());
    EXPECT_TRUE(input.IsControllerActive(0)) << "playback makes pad 0 connected without a pad";
    input.StartPlayback("Short");
    Frame(input);
    // 4096 is 0x1000, XINPUT_GAMEPAD_A, which is reported as button 0. The single record serves
    // this frame; the next one finds none left and sees a pad at rest, hence the release.
    EXPECT_EQ(log.order, Lines{"pad 0 button 0 triggered"});
    Frame(input);
    EXPECT_EQ(log.order, Lines{"pad 0 button 0 released"});
    input.StopPlayback();

    input.StartPlayback("Missing");
    EXPECT_EQ(boxes, Lines{"InputPlayback couldn't open MissingPlayback.json"});
    // Button A is down on a connected pad, so falling back to the pad after the failed open would
    // log a trigger.
    source.SetPadConnected(0, true);
    source.SetPad(0, {.wButtons = XINPUT_GAMEPAD_A});
    Frame(input);
    EXPECT_TRUE(log.order.empty()) << "the pad itself is not read";
}

TEST_F(InputRecordingTest, TwoPadsAreRecordedAlternatelyAndTheFileHasNineLinesPerRecord) {
    source.SetPadConnected(0, true);
    source.SetPadConnected(1, true);
    *recordInput = true;
    InputManager input;
    ASSERT_TRUE(input.Initialize());
    input.StartRecording("Level2");
    const XINPUT_GAMEPAD first{.wButtons = XINPUT_GAMEPAD_X}, second{.sThumbRY = -32768};
    source.SetPad(0, first);
    source.SetPad(1, second);
    Frame(input);
    Frame(input);
    input.StopRecording();
    // A second stop must not append another closing brace, and the frame after it must not add a
    // record.
    input.StopRecording();
    Frame(input);

    EXPECT_EQ(ReadRecords("Level2Playback.json"), (std::vector<XINPUT_GAMEPAD>{first, second, first, second}));
    const std::string text = TestSupport::ReadFile("Level2Playback.json");
    // One newline for the outer opening brace, nine per record (two braces and the seven fields of
    // XINPUT_GAMEPAD) and one for the outer closing brace: 1 + 4 * 9 + 1 = 38.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 4 * 9 + 1);
    EXPECT_TRUE(text.ends_with("\n\t}\n}\n"));
}

TEST_F(InputRecordingTest, WithBothSwitchesOnTheFileIsReadThenLeftHoldingOnlyTheOuterObject) {
    source.SetPadConnected(0, true);
    *recordInput = true;
    RunLevel("Level3");
    *playbackInput = true;
    // Frames that are played are not written back, so the recorder replaces the eight old records
    // with an empty object.
    const Lines played = RunLevel("Level3");
    EXPECT_FALSE(played.empty()) << "the old recording was played";
    EXPECT_EQ(TestSupport::ReadFile("Level3Playback.json"), "{\n}\n");
}

TEST_F(InputRecordingTest, ALevelNameThatIsNotAPlainFileNameIsNotRecorded) {
    source.SetPadConnected(0, true);
    *recordInput = true;
    // The folder exists so that sub/LevelPlayback.json could be created; the refusal must come
    // from the name, not from a missing folder.
    fs::create_directories("sub");
    for (const std::string name : {"sub/Level", "..", "sub\\Level"}) {
        boxes.clear();
        RunLevel(name);
        // Exactly one box per name, although RunLevel goes on for eight frames after the refusal.
        EXPECT_EQ(boxes, Lines{"InputRecord couldn't open a file to save to."}) << name;
    }
    EXPECT_TRUE(fs::is_empty("sub"));
    EXPECT_FALSE(fs::exists("..Playback.json"));
    EXPECT_FALSE(fs::exists(folder.Path().parent_path() / "Playback.json"));
}

}  // namespace
