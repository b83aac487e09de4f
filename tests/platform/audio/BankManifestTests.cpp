/*
 * Feeds manifest texts to ParseBankManifest and checks both outcomes. A good text fills a list of
 * events, each with its variants; a bad one gives a message that names the offending line and
 * leaves the list empty. The texts are strings in memory, and the sound files they name need not
 * exist for parsing.
 */
#include "platform/audio/BankManifest.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::ManifestEvent;
using Platform::ParseBankManifest;

TEST(BankManifest, ReadsEventsWithTheirSoundsLoopsAndVariants) {
    // Saved on Windows: a byte-order mark, then CR LF line ends.
    const std::string text =
        "\xEF\xBB\xBF# music first\r\n"
        "\r\n"
        "event:/Music/LevelOneMusic = Level One.wav loop\r\n"
        "  event:/Merrisel SFX/Jump=jump.wav\t\r\n"
        "event:/Music/LevelOneMusic @ Music 4 = Chase.wav loop\n"
        "event:/Music/LevelOneMusic @ Music -0.5 = Calm.wav\n"
        "event:/loop = loop";

    std::vector<ManifestEvent> events;
    std::string problem;
    ASSERT_TRUE(ParseBankManifest(text, events, problem)) << problem;

    // Five event lines make three events: both "@ Music" lines join the event of the same path as
    // further variants.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].path, "event:/Music/LevelOneMusic");
    ASSERT_EQ(events[0].variants.size(), 3u);
    EXPECT_FALSE(events[0].variants[0].conditional);
    EXPECT_EQ(events[0].variants[0].file, "Level One.wav");
    EXPECT_TRUE(events[0].variants[0].looping);
    EXPECT_TRUE(events[0].variants[1].conditional);
    EXPECT_EQ(events[0].variants[1].parameter, "Music");
    EXPECT_EQ(events[0].variants[1].threshold, 4.0f);
    EXPECT_EQ(events[0].variants[1].file, "Chase.wav");
    // Variants stay in the order of their lines, not of their thresholds: 4 comes before -0.5.
    EXPECT_EQ(events[0].variants[2].threshold, -0.5f);
    EXPECT_FALSE(events[0].variants[2].looping);

    EXPECT_EQ(events[1].path, "event:/Merrisel SFX/Jump");
    // Spaces and tabs around the path and the file are dropped, while the space inside "Merrisel
    // SFX" stays.
    EXPECT_EQ(events[1].variants[0].file, "jump.wav");
    EXPECT_FALSE(events[1].variants[0].looping);
    // A file may be named like the loop word: only a word after the file makes the sound loop.
    EXPECT_EQ(events[2].variants[0].file, "loop");
    EXPECT_FALSE(events[2].variants[0].looping);
}

TEST(BankManifest, NamesTheLineThatBreaksTheRules) {
    const std::pair<std::string, std::string> cases[] = {
        {"event:/a = a.wav\nevent:/b a.wav", "line 2: no '=' between the event and its sound file"},
        {"Music/a = a.wav", "line 1: an event path starts with \"event:/\""},
        {"event:/ = a.wav", "line 1: an event path starts with \"event:/\""},
        {"event:/a = ", "line 1: no sound file"},
        {"event:/a @ Music = b.wav", "line 1: a condition is \"@ <parameter> <threshold>\""},
        {"event:/a @ Music four = b.wav", "line 1: a condition is \"@ <parameter> <threshold>\""},
        {"event:/a = a.wav\nevent:/a = b.wav", "line 2: a second base line for event:/a"},
        {"event:/a @ Music 1 = a.wav\nevent:/a @ Speed 2 = b.wav", "line 2: event:/a has variants on two parameters"},
        {"event:/a @ Music 1 = a.wav\n\nevent:/a @ Music 1.0 = b.wav", "line 3: a second variant at the same threshold for event:/a"},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<ManifestEvent> events;
        std::string problem;
        EXPECT_FALSE(ParseBankManifest(text, events, problem)) << text;
        EXPECT_EQ(problem, expected) << text;
        EXPECT_TRUE(events.empty()) << text;
    }
}

}  // namespace
