/*
 * Checks which Liberation font file FindFontFile picks for a face, weight and slant, and that it
 * gives an empty path when the file is not there.
 */
#include "platform/graphics/FontFaces.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Drops the folder, which may differ between machines.
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

TEST(FontFacesTest, FaceNamesMapToLiberationFiles) {
    // Weight 600 already counts as bold, 0 and 400 as regular; an unknown face falls back to the
    // sans font.
    const struct {
        const char* face;
        uint32_t weight;
        bool italic;
        const char* file;
    } cases[] = {
        {"Arial", 0, false, "LiberationSans-Regular.ttf"},
        {"arial", 400, true, "LiberationSans-Italic.ttf"},
        {"Arial", 700, false, "LiberationSans-Bold.ttf"},
        {"Times New Roman", 700, false, "LiberationSerif-Bold.ttf"},
        {"Times New Roman", 600, true, "LiberationSerif-BoldItalic.ttf"},
        {"Comic Sans MS", 0, false, "LiberationSans-Regular.ttf"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(FileName(Platform::FindFontFile(test.face, test.weight, test.italic)), test.file) << test.face;
    }
}

TEST(FontFacesTest, MissingFontFileGivesNoPath) {
    Platform::SetFontFolder("/nonexistent-font-folder");
    const std::string path = Platform::FindFontFile("Arial", 0, false);
    // The folder setting outlasts the call, so it is put back before the checks.
    Platform::SetFontFolder("");

    EXPECT_TRUE(path.empty());
    EXPECT_FALSE(Platform::FindFontFile("Arial", 0, false).empty());
}

}  // namespace
