/*
 * Follows gamepad states from JSONWriter to disk and back through JSONLoader, and checks the file
 * name that InputRecordFile builds for a level. A recording is one outer object with a nameless
 * object per state, which the loader takes under JSONGrammar::Recording. Writing goes Open,
 * BeginObject(nullptr), WriteGamepad per state, then EndObject. The outermost EndObject, another
 * Open or the writer's destructor completes the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AssetFileTestSupport.hpp"
#include "engine/data/InputRecordFile.hpp"
#include "engine/data/JSONLoader.hpp"
#include "engine/data/JSONWriter.hpp"

namespace {

using TestSupport::ReadFile;
using TestSupport::ScratchFolder;
using Platform::XINPUT_GAMEPAD;

// Every record of the recording at path, read as the player reads it.
std::vector<XINPUT_GAMEPAD> ReadRecording(const std::string& path) {
    JSONLoader loader;
    // Google Test's ASSERT macros need a function returning void, so a failed open is only
    // recorded here and reading goes on.
    EXPECT_TRUE(loader.Open(path.c_str(), JSONGrammar::Recording));
    std::vector<XINPUT_GAMEPAD> records;
    // The same pad is passed again for the next record, so ReadNextGamepad has to reset members
    // that a record leaves out.
    for (XINPUT_GAMEPAD pad{}; loader.ReadNextGamepad(pad);) {
        records.push_back(pad);
    }
    loader.Close();
    return records;
}

TEST(JSONWriterTests, ObjectLinesAreIndentedByDepthAndTheOutermostEndFinishesTheFile) {
    ScratchFolder folder;
    const std::string path = (folder.Path() / "objects.json").string();
    JSONWriter writer;
    // Without an open file, or without an open object as in the next call, EndObject writes
    // nothing.
    writer.EndObject();
    ASSERT_TRUE(writer.Open(path.c_str()));
    writer.EndObject();
    writer.BeginObject(nullptr);
    writer.BeginObject("name");
    writer.EndObject();
    writer.EndObject();
    // The second EndObject already closed the outermost object, so this call and the BeginObject
    // after it leave no trace in the file.
    writer.EndObject();
    writer.BeginObject("after the end");
    EXPECT_EQ(ReadFile(path), "{\n\t\"name\": {\n\t}\n}\n") << "read while the writer still exists";
    EXPECT_FALSE(writer.Open((folder.Path() / "missing" / "file.json").string().c_str()));
}

TEST(InputRecordFileTests, ARecordingIsWrittenAndReadBackRecordByRecord) {
    ScratchFolder folder;
    const std::string path = (folder.Path() / "Level1Playback.json").string();
    // The values touch the ends of their ranges: 255 for a trigger, -32768 and 32767 for a stick,
    // 0xFFFF for the buttons. 0x1010 must appear in the file as decimal 4112.
    const std::vector<XINPUT_GAMEPAD> records{
        {0x1010, 255, 0, -32768, 32767, 0, -1},
        {0xFFFF, 0, 128, 12, -12, 32767, -32768},
    };
    JSONWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    writer.BeginObject(nullptr);
    for (const XINPUT_GAMEPAD& pad : records) {
        writer.WriteGamepad(pad);
    }
    writer.EndObject();

    EXPECT_EQ(ReadFile(path),
              "{\n"
              "\t{\n\"wButtons\": 4112\n\"bLeftTrigger\": 255\n\"bRightTrigger\": 0\n\"sThumbLX\": -32768\n"
              "\"sThumbLY\": 32767\n\"sThumbRX\": 0\n\"sThumbRY\": -1\n\t}\n"
              "\t{\n\"wButtons\": 65535\n\"bLeftTrigger\": 0\n\"bRightTrigger\": 128\n\"sThumbLX\": 12\n"
              "\"sThumbLY\": -12\n\"sThumbRX\": 32767\n\"sThumbRY\": -32768\n\t}\n"
              "}\n");
    EXPECT_EQ(ReadRecording(path), records);
}

TEST(InputRecordFileTests, RecordsOfAnUnfinishedOrHandEditedFileAreReadAsFarAsTheyGo) {
    ScratchFolder folder;
    const XINPUT_GAMEPAD pad{0x2000, 1, 2, 3, 4, 5, 6};
    const std::string unfinished = (folder.Path() / "unfinished.json").string();
    const std::string replaced = (folder.Path() / "replaced.json").string();
    {
        // The inner scope destroys the writer before the files are read, which is what finishes
        // the second one.
        JSONWriter writer;
        ASSERT_TRUE(writer.Open(unfinished.c_str()));
        writer.BeginObject(nullptr);
        writer.WriteGamepad(pad);
        writer.WriteGamepad(pad);
        ASSERT_TRUE(writer.Open(replaced.c_str())) << "a file still open is finished as it stands";
        writer.BeginObject(nullptr);
        writer.WriteGamepad(pad);
    }
    EXPECT_EQ(ReadRecording(unfinished), (std::vector<XINPUT_GAMEPAD>{pad, pad}));
    EXPECT_EQ(ReadRecording(replaced), std::vector<XINPUT_GAMEPAD>{pad}) << "the writer closes its file when destroyed";

    // Members may come in any order. 70000 keeps its low 16 bits, 4464; the string "7" and the
    // fraction 1.5 count as 0. The second record has no closing brace and still yields its trigger
    // value 9.
    const std::string edited = folder.Write("edited.json",
                                            "{\n\t{\n\"sThumbRY\": -5\n\"wButtons\": 70000\n\"bLeftTrigger\": \"7\"\n"
                                            "\"sThumbLX\": 1.5\n\t}\n\t{\n\"bRightTrigger\": 9\n");
    EXPECT_EQ(ReadRecording(edited), (std::vector<XINPUT_GAMEPAD>{{70000 & 0xFFFF, 0, 0, 0, 0, 0, -5}, {0, 0, 9, 0, 0, 0, 0}}));
}

TEST(InputRecordFileTests, TheFileIsNamedAfterTheLevelInTheWorkingDirectory) {
    std::string fileName = "unchanged";
    EXPECT_TRUE(InputRecordFile::MakeFileName("Level1", fileName));
    EXPECT_EQ(fileName, "Level1Playback.json");
    // Both kinds of slash and a bare ".." are refused, so a level name cannot lead out of the
    // working directory, and a refusal leaves the output string alone.
    for (const char* levelName : {"../Level1", "Levels/Level1", "Levels\\Level1", ".."}) {
        SCOPED_TRACE(levelName);
        fileName = "unchanged";
        EXPECT_FALSE(InputRecordFile::MakeFileName(levelName, fileName));
        EXPECT_EQ(fileName, "unchanged");
    }
}

}  // namespace
