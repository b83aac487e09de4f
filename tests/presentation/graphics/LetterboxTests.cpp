/*
 * Checks LetterboxViewport, which turns a resolution row, a screen size and the fullscreen flag
 * into the viewport the picture fills. One table drives one loop, and the four numbers are
 * compared separately, each failure naming the row and the screen.
 */
#include "presentation/graphics/Letterbox.hpp"

#include <gtest/gtest.h>

namespace {

TEST(LetterboxTest, PictureKeepsTheResolutionsShapeFullscreenAndIsTheWholeBackBufferWindowed) {
    const struct {
        int row;
        unsigned screenWidth;
        unsigned screenHeight;
        bool fullscreen;
        // The expected viewport. Row 0 is 4 : 3, so on a fullscreen 1920 x 1080 the height is the
        // limit: 1080 x 4 / 3 = 1440 wide, with (1920 - 1440) / 2 = 240 left free on each side.
        // Windowed, the screen size drops out and the row's own size is expected at (0, 0).
        unsigned x, y, width, height;
    } cases[] = {
        {0, 1920, 1080, true, 240, 0, 1440, 1080},
        {1, 1920, 1080, true, 240, 0, 1440, 1080},
        // 3 : 2, not the 5 : 3 of its pixels.
        {2, 1920, 1080, true, 150, 0, 1620, 1080},
        {3, 1920, 1080, true, 0, 0, 1920, 1080},
        {5, 1920, 1080, true, 0, 0, 1920, 1080},
        // A 5 : 4 screen: full width, 9/16 of it high, centred.
        {4, 1280, 1024, true, 0, 152, 1280, 720},
        {0, 1280, 1024, true, 0, 32, 1280, 960},
        {3, 2560, 1080, true, 320, 0, 1920, 1080},
        {0, 1024, 768, false, 0, 0, 800, 600},
        // A window that the screen cuts shows all of the back buffer, stretched.
        {4, 1024, 768, false, 0, 0, 1600, 900},
        {5, 1366, 768, false, 0, 0, 1920, 1080},
        {5, 1920, 1080, false, 0, 0, 1920, 1080},
    };
    for (const auto& test : cases) {
        const Platform::Viewport viewport = LetterboxViewport(ResolutionTable[static_cast<size_t>(test.row)], test.screenWidth, test.screenHeight, test.fullscreen);
        EXPECT_EQ(viewport.x, test.x) << "row " << test.row << " on " << test.screenWidth << " x " << test.screenHeight;
        EXPECT_EQ(viewport.y, test.y) << "row " << test.row << " on " << test.screenWidth << " x " << test.screenHeight;
        EXPECT_EQ(viewport.width, test.width) << "row " << test.row << " on " << test.screenWidth << " x " << test.screenHeight;
        EXPECT_EQ(viewport.height, test.height) << "row " << test.row << " on " << test.screenWidth << " x " << test.screenHeight;
    }
}

}  // namespace
