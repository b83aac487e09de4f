#include "platform/os/ConsoleColour.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct ColourCase {
    uint16_t attribute;
    const char* sequence;
};

TEST(ConsoleColour, AttributeMapsToTerminalColours) {
    const ColourCase cases[] = {
        {0x02, "\x1b[32;49m"},    // green on the console's black: the terminal's own background
        {0x01, "\x1b[34;49m"},    // blue
        {0x04, "\x1b[31;49m"},    // red
        {0x07, "\x1b[37;49m"},    // the console's usual grey
        {0x0E, "\x1b[93;49m"},    // bright red and green: yellow
        {0x1F, "\x1b[97;44m"},    // bright white on blue
        {0xC0, "\x1b[30;101m"},   // black on bright red
        {0x0102, "\x1b[32;49m"},  // bits above the two colours change nothing
    };
    for (const ColourCase& colourCase : cases) {
        EXPECT_EQ(Platform::ConsoleColourSequence(colourCase.attribute), colourCase.sequence) << "attribute " << colourCase.attribute;
    }
}

TEST(ConsoleColour, RedirectedOutputStaysPlain) {
    testing::internal::CaptureStdout();
    Platform::SetConsoleTextAttribute(0x02);
    std::fputs("========= Initializing Mivra ==========\n", stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "========= Initializing Mivra ==========\n");
}

}  // namespace
