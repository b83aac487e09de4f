#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "common/CommandOutput.hpp"

// The tests' helper that runs a shell command and gives its output, as tests use it: on a thread
// of its own while the test's thread goes on.

namespace {

// A flush of every stream, which capturing a test's output makes, does not wait for a command
// that runs meanwhile: the command here answers only once the flush has returned, and gives up
// after a minute, which only a flush that waits for it takes.
TEST(CommandOutputTest, AFlushOfEveryStreamDoesNotWaitForARunningCommand) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("command-output-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string started = TestSupport::ShellQuoted((folder / "started").string());
    const std::string go = TestSupport::ShellQuoted((folder / "go").string());
    std::future<std::string> output = std::async(std::launch::async, TestSupport::CommandOutput,
                                                 "touch " + started + "; i=0; while [ ! -e " + go +
                                                     " ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done; "
                                                     "[ -e " + go + " ] && echo answered");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(folder / "started") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The helper's thread waits for the command's output by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::fflush(nullptr);
    std::ofstream(folder / "go").put('\n');
    EXPECT_EQ(output.get(), "answered\n");
    std::filesystem::remove_all(folder);
}

}  // namespace
