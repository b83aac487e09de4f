/*
 * Checks where message boxes go and what text they carry. The fixture installs a sink that stores
 * the text and caption of each box, and the tests read them back in order; the last test has no
 * sink and captures standard error instead. A MessageBoxFile puts its file name before the text
 * for as long as it lives.
 */
#include "platform/os/MessageBox.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct ShownBox {
    std::string text;
    std::string caption;
};

class MessageBoxTest : public testing::Test {
protected:
    void SetUp() override {
        Platform::SetMessageBoxSink([this](const char* text, const char* caption) { shown.push_back({text, caption}); });
    }
    // The sink holds the fixture's address, so it must not stay installed once the fixture is
    // destroyed.
    void TearDown() override { Platform::SetMessageBoxSink(nullptr); }

    std::vector<ShownBox> shown;
};

TEST_F(MessageBoxTest, SinkReceivesTextAndCaptionAndTheBoxAnswersOk) {
    EXPECT_EQ(Platform::MessageBox(nullptr, "Could not initialize the input object.", "Error", Platform::MB_OK), Platform::IDOK);
    EXPECT_EQ(Platform::MessageBox(nullptr, "Failed to get object ID.", "default caption", Platform::MB_OK), Platform::IDOK);

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Could not initialize the input object.");
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[1].text, "Failed to get object ID.");
    EXPECT_EQ(shown[1].caption, "default caption");
}

TEST_F(MessageBoxTest, NullCaptionShowsErrorAndNullTextShowsNothing) {
    Platform::MessageBox(nullptr, "Factory given incorrect level name.", nullptr, Platform::MB_OK);
    // A null text still makes a box: the sink receives it as an empty string, which is why two
    // boxes are counted.
    Platform::MessageBox(nullptr, nullptr, nullptr, Platform::MB_OK);

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[1].text, "");
    EXPECT_EQ(shown[1].caption, "Error");
}

TEST_F(MessageBoxTest, TheFileWorkedOnBeginsTheTextAndTheInnermostOneCounts) {
    {
        const Platform::MessageBoxFile level("Assets\\Levels\\Level_1.json");
        Platform::MessageBox(nullptr, "Failed to get object ID.", nullptr, Platform::MB_OK);
        {
            const Platform::MessageBoxFile data("Assets/DataFiles/Level_1.data");
            Platform::MessageBox(nullptr, "inner", nullptr, Platform::MB_OK);
        }
        // The inner object ended with its block, so the level's name is in front again.
        Platform::MessageBox(nullptr, "outer again", nullptr, Platform::MB_OK);
    }
    Platform::MessageBox(nullptr, "no file", nullptr, Platform::MB_OK);

    std::vector<std::string> texts;
    for (const ShownBox& box : shown) {
        texts.push_back(box.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Assets/Levels/Level_1.json: Failed to get object ID.", "Assets/DataFiles/Level_1.data: inner",
                                               "Assets/Levels/Level_1.json: outer again", "no file"}));
}

TEST(MessageBoxHeadless, GoesToStandardErrorWithItsFileWithoutWaiting) {
    // SDL's dummy video driver has no screen for a box that waits for a click. The variable stays
    // set for the rest of the process.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    testing::internal::CaptureStderr();
    const int answer = Platform::MessageBox(nullptr, "ERROR: MAIN SYSTEM COULD NOT BE ALLOCATED\n\n", nullptr, Platform::MB_OK);
    {
        const Platform::MessageBoxFile file("Assets/settings.json");
        Platform::MessageBox(nullptr, "FAILED TO GET SETTING: gravity", nullptr, Platform::MB_OK);
    }
    const std::string written = testing::internal::GetCapturedStderr();

    EXPECT_EQ(answer, Platform::IDOK);
    // A box is written as caption, colon, text and one line feed, so the two line feeds that end
    // the first text become three.
    EXPECT_EQ(written, "Error: ERROR: MAIN SYSTEM COULD NOT BE ALLOCATED\n\n\nError: Assets/settings.json: FAILED TO GET SETTING: gravity\n");
}

}  // namespace
