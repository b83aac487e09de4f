#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/os/MessageBox.hpp"

// Helpers for tests of the readers of asset files: the message boxes they show, scratch files,
// and a working directory that holds a test's own "Assets" folder.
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

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// An empty folder of the running test's own, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("quorrin-enginedata-") + test->test_suite_name() + "-" + test->name();
        for (char& character : name) {
            if (character == '/') {
                character = '-';
            }
        }
        path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    // Writes text to the file at relative, making its folders, and returns its full path.
    std::string Write(const std::string& relative, const std::string& text) const {
        WriteFile(path / relative, text);
        return (path / relative).string();
    }

    std::filesystem::path path;
};

// Runs the test inside folder, as the game runs beside its "Assets" folder.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& folder) : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
    ~WorkingDirectory() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

}  // namespace AssetFileTest
