/*
 * Follows a debug text from SendDebugText through the shared dispatcher to a ConsoleDebug listener
 * and on to the platform's debug output. The fixture swaps that output for a sink that collects
 * each piece of text in order. Dispatcher, sink and Paused outlive a test, so teardown resets all
 * three.
 */
#include "engine/messages/ConsoleDebug.hpp"
#include "engine/messages/DebugText.hpp"
#include "engine/app/GameState.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "platform/os/DebugOutput.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DebugTextTest : public testing::Test {
protected:
    void SetUp() override {
        Platform::SetDebugOutputSink([this](const char* text) { debugOutput.push_back(text); });
        MessageDispatcher::Instance->Register(DebugTextMessageType, new ConsoleDebug);
    }
    void TearDown() override {
        MessageDispatcher::Instance->Clear();
        // The sink captures this fixture, so it must be gone before the fixture is destroyed.
        Platform::SetDebugOutputSink(nullptr);
        Paused = false;
    }

    std::vector<std::string> debugOutput;
};

TEST_F(DebugTextTest, TextGoesToTheDebugOutputBetweenLineFeeds) {
    SendDebugText("Player died");
    EXPECT_EQ(debugOutput, (std::vector<std::string>{"\n", "Player died", "\n\n"}));
}

TEST_F(DebugTextTest, EmptyTextIsReportedOnStandardOutputInstead) {
    testing::internal::CaptureStdout();
    SendDebugText("");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR WRONG MESSAGE TYPE SENT TO DEBUG\n");
    EXPECT_TRUE(debugOutput.empty());
}

TEST_F(DebugTextTest, TextIsDroppedWhilePausedAndOnceTheListenersAreCleared) {
    Paused = true;
    SendDebugText("while paused");
    // Unpausing first leaves the cleared listener list as the sole reason for the second silence.
    Paused = false;
    MessageDispatcher::Instance->Clear();
    SendDebugText("after the level");
    EXPECT_TRUE(debugOutput.empty());
}

}  // namespace
