#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/ScratchFolder.hpp"
#include "platform/os/DebugOutput.hpp"
#include "platform/os/MessageBox.hpp"

// Helpers for tests of the readers of asset files: the message boxes they show and the fixture
// folders, each a working directory with an "Assets" folder of its own. Scratch files and the
// working directory itself come from common/ScratchFolder.hpp.
namespace AssetFileTest {

// Gathers the text of every message box shown while it exists.
class MessageCapture {
public:
    MessageCapture() {
        Platform::SetMessageBoxSink([this](const char* text, const char*) { texts.emplace_back(text); });
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;
    ~MessageCapture() { Platform::SetMessageBoxSink(nullptr); }

    std::vector<std::string> texts;
};

// Gathers the notes written on the debug output while it exists, each without the blank lines
// that frame it.
class NoteCapture {
public:
    NoteCapture() {
        Platform::SetDebugOutputSink([this](const char* text) { output += text; });
    }
    NoteCapture(const NoteCapture&) = delete;
    NoteCapture& operator=(const NoteCapture&) = delete;
    ~NoteCapture() { Platform::SetDebugOutputSink(nullptr); }

    std::vector<std::string> Notes() const {
        std::vector<std::string> notes;
        for (size_t begin = 0; begin < output.size();) {
            const size_t end = output.find("\n\n", begin + 1);
            notes.push_back(output.substr(begin + 1, end - begin - 1));
            begin = end == std::string::npos ? end : end + 2;
        }
        return notes;
    }
    void Clear() { output.clear(); }

    std::string output;
};

// The folder of the fixture files, below the repository root where the tests run.
inline std::filesystem::path FixturePath(const std::string& relative) {
    return std::filesystem::absolute("tests/engine/fixtures") / relative;
}

}  // namespace AssetFileTest
