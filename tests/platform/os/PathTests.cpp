#include "platform/os/Path.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/ScratchFolder.hpp"

namespace {

namespace fs = std::filesystem;

// A folder of assets whose names differ in case from the way the game writes them.
class PathTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "Assets" / "Sound Banks");
        for (const char* file : {"Assets/Textures/Hero.png", "Assets/Textures/stone.png", "Assets/Textures/Stone.png", "Assets/settings.json"}) {
            folder.Write(file, file);
        }
    }

    // The path under the temporary folder, written with backslashes as the game writes it.
    std::string Windows(const std::string& relative) const {
        std::string path = root.string() + "\\" + relative;
        for (char& character : path) {
            character = character == '/' ? '\\' : character;
        }
        return path;
    }
    std::string Here(const std::string& relative) const { return root.string() + "/" + relative; }

    TestSupport::ScratchFolder folder{"path"};
    const fs::path& root = folder.Path();
};

TEST_F(PathTest, BackslashRunsBecomeOneSlash) {
    EXPECT_EQ(Platform::NormalisePath("Assets\\settings.json"), "Assets/settings.json");
    EXPECT_EQ(Platform::NormalisePath("Missing\\\\Folder\\\\\\file.json"), "Missing/Folder/file.json");
    EXPECT_EQ(Platform::NormalisePath("Assets/DataFiles/Door.data"), "Assets/DataFiles/Door.data");
    EXPECT_EQ(Platform::NormalisePath(""), "");
}

TEST_F(PathTest, EachComponentFallsBackToACaseInsensitiveMatch) {
    struct Case {
        const char* written;
        const char* found;
    };
    const Case cases[] = {
        {"Assets\\Textures\\Hero.png", "Assets/Textures/Hero.png"},          // exact
        {"ASSETS\\textures\\HERO.PNG", "Assets/Textures/Hero.png"},          // every component
        {"assets\\sound banks", "Assets/Sound Banks"},                       // a folder, blanks kept
        {"assets\\Textures\\stone.png", "Assets/Textures/stone.png"},        // the exact name wins
        {"Assets\\Textures\\STONE.png", "Assets/Textures/Stone.png"},        // first in byte order
        {"assets\\Level1Playback.json", "Assets/Level1Playback.json"},      // a new file keeps its name
        {"assets\\Missing\\Textures\\hero.png", "Assets/Missing/Textures/hero.png"},  // rest kept after a miss
    };
    for (const Case& path : cases) {
        EXPECT_EQ(Platform::NormalisePath(Windows(path.written)), Here(path.found)) << path.written;
    }
}

TEST_F(PathTest, OpenFileFindsTheFileWrittenInAnotherCase) {
    std::FILE* file = Platform::OpenFile(Windows("assets\\SETTINGS.JSON"), "r");
    ASSERT_NE(file, nullptr);
    char text[64] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text - 1, file), std::string("Assets/settings.json").size());
    EXPECT_STREQ(text, "Assets/settings.json");
    std::fclose(file);

    EXPECT_EQ(Platform::OpenFile(Windows("assets\\absent.json"), "r"), nullptr);
}

}  // namespace
