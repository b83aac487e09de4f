/*
 * Gives sound tests a throwaway game folder with a small bank, so that a real SoundManager can be
 * started against it and its audio calls read back as text. SetUp writes the files and catches
 * message boxes; the test then calls Start, uses the manager and compares the lines from Calls. A
 * test that needs another GUID list writes it before Start.
 */
#pragma once

#include "common/ScratchFolder.hpp"
#include "common/WaveFileBytes.hpp"
#include "platform/audio/AudioRecording.hpp"
#include "platform/audio/StudioSystem.hpp"
#include "platform/os/DebugOutput.hpp"
#include "platform/os/MessageBox.hpp"
#include "presentation/sound/SoundManager.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace SoundTest {

// The same events in two forms: the short name, and the full path with "event:/" in front that the
// bank and the GUID list below use.
inline constexpr const char* LevelMusic = "Music/LevelOneMusic";
inline constexpr const char* TitleMusic = "Music/TitleScreenMusic";
inline constexpr const char* Jump = "Merrisel SFX/Jump";
inline constexpr const char* LevelMusicPath = "event:/Music/LevelOneMusic";
inline constexpr const char* TitleMusicPath = "event:/Music/TitleScreenMusic";
inline constexpr const char* JumpPath = "event:/Merrisel SFX/Jump";

// A game folder of the test's own whose "Assets/Sound Banks" holds a master bank with two
// looping musics (the level music with a "Music" parameter) and a one-shot jump, the strings
// bank and a GUID list of them; a sound system to start there, and the message boxes shown.
class SoundFolderTest : public testing::Test {
protected:
    void SetUp() override {
        folder.Write("Assets/Sound Banks/Master Bank.bank",
                     "event:/Music/LevelOneMusic = loop.wav loop\n"
                     "event:/Music/LevelOneMusic @ Music 4 = loop.wav loop\n"
                     "event:/Music/TitleScreenMusic = loop.wav loop\n"
                     "event:/Merrisel SFX/Jump = once.wav\n");
        folder.Write("Assets/Sound Banks/Master Bank.strings.bank", "");
        // A constant 8192 is a quarter of 16-bit full scale (32768), so the samples are not
        // silence.
        folder.Write("Assets/Sound Banks/loop.wav", TestSupport::Pcm16WaveFile(100, std::vector<int16_t>(100, 8192)));
        folder.Write("Assets/Sound Banks/once.wav", TestSupport::Pcm16WaveFile(100, std::vector<int16_t>(100, 8192)));
        WriteGuidList(
            "{4ce2f1a0-0000-0000-0000-000000000001} bank:/Master Bank\n"
            "{4ce2f1a0-0000-0000-0000-000000000002} event:/Music/LevelOneMusic\n"
            "{4ce2f1a0-0000-0000-0000-000000000003} event:/Music/TitleScreenMusic\n"
            "{4ce2f1a0-0000-0000-0000-000000000004} event:/Merrisel SFX/Jump\n");
        // The sink holds this fixture's address, so TearDown has to remove it before the fixture
        // is destroyed.
        Platform::SetMessageBoxSink([this](const char* text, const char* caption) { messages.push_back(std::string(caption) + ": " + text); });
    }

    void TearDown() override { Platform::SetMessageBoxSink(nullptr); }

    void WriteGuidList(const std::string& text) { folder.Write("Assets/Sound Banks/GUIDs.txt", text); }

    // A failed ASSERT leaves only this function; the test body runs on unless it checks
    // HasFatalFailure.
    void Start() { ASSERT_TRUE(manager.Initialize()) << "no GUID list"; }

    // The recorded calls of one kind, each as "<target>[ #<instance>][ <name>] <value>".
    std::vector<std::string> Calls(Platform::AudioCall kind) const {
        // The recording is used without a null check, so the manager must have one by now. Records
        // keep their order.
        std::vector<std::string> calls;
        const Platform::AudioRecording* recording = manager.GetStudioSystem()->GetRecording();
        for (const Platform::AudioCallRecord& record : recording->Calls()) {
            if (record.call == kind) {
                // With %g a value of 4.0 reads "4". Instance 0 and an empty name are left out:
                // target "event:/Music/LevelOneMusic", instance 1, name "Music" and value 4 give
                // "event:/Music/LevelOneMusic #1 Music 4".
                char value[32];
                std::snprintf(value, sizeof value, "%g", record.value);
                std::string call = record.target;
                call += record.instance != 0 ? " #" + std::to_string(record.instance) : "";
                call += record.name.empty() ? "" : " " + record.name;
                calls.push_back(call + " " + value);
            }
        }
        return calls;
    }

    // The order of these members matters: the working directory is built from the folder's path,
    // and destruction runs in reverse, so the manager goes before the folder it was started in.
    TestSupport::ScratchFolder folder{"sound"};
    TestSupport::WorkingDirectory inside{folder.Path()};
    SoundManager manager;
    std::vector<std::string> messages;
};

}  // namespace SoundTest
