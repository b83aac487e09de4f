#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/ScratchFolder.hpp"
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

// The folder of the fixture files, below the repository root where the tests run.
inline std::filesystem::path FixturePath(const std::string& relative) {
    return std::filesystem::absolute("tests/engine/fixtures") / relative;
}

}  // namespace AssetFileTest
