/*
 * Checks that debug text goes to standard error with nothing added, or to an installed sink in its
 * place.
 */
#include "platform/os/DebugOutput.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DebugOutput, WritesTextAsItStandsToStandardError) {
    testing::internal::CaptureStderr();
    Platform::OutputDebugString("\n");
    Platform::OutputDebugString("player spawned");
    // A null text adds nothing: the expected output runs straight from "spawned" to the two line
    // feeds.
    Platform::OutputDebugString(nullptr);
    Platform::OutputDebugString("\n\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nplayer spawned\n\n");
}

TEST(DebugOutput, InstalledSinkReceivesEachCallUntilRemoved) {
    std::vector<std::string> captured;
    Platform::SetDebugOutputSink([&captured](const char* text) { captured.emplace_back(text); });
    testing::internal::CaptureStderr();
    Platform::OutputDebugString("\n");
    Platform::OutputDebugString("player spawned");
    // The sink refers to the local vector, so it has to be removed before the test returns.
    Platform::SetDebugOutputSink(nullptr);
    Platform::OutputDebugString("after");

    EXPECT_EQ(testing::internal::GetCapturedStderr(), "after");
    EXPECT_EQ(captured, (std::vector<std::string>{"\n", "player spawned"}));
}

}  // namespace
