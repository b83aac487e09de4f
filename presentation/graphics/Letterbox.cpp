/*
 * Fits a picture of a given aspect into a screen by limiting each side to what the other allows,
 * then centres it.
 */
#include "presentation/graphics/Letterbox.hpp"

#include <algorithm>
#include <cmath>

Platform::Viewport LetterboxViewport(const Resolution& resolution, unsigned screenWidth, unsigned screenHeight, bool fullscreen) {
    Platform::Viewport viewport;
    if (!fullscreen) {
        // The whole back buffer, which keeps the resolution's size and is shown stretched over
        // a window that the screen cut smaller.
        viewport.width = static_cast<unsigned>(resolution.width);
        viewport.height = static_cast<unsigned>(resolution.height);
        return viewport;
    }
    const float aspect = resolution.aspectX / resolution.aspectY;
    const float screenW = static_cast<float>(screenWidth);
    const float screenH = static_cast<float>(screenHeight);
    // For 16:9 on 1280 x 1024, the full height would need a width of 1820, so 1280 is kept; the
    // height becomes 720. Then x is 0 and y is (1024 - 720) / 2 = 152.
    viewport.width = std::min(static_cast<unsigned>(aspect * screenH), screenWidth);
    viewport.height = std::min(static_cast<unsigned>((resolution.aspectY / resolution.aspectX) * screenW), screenHeight);
    viewport.x = static_cast<unsigned>(std::fabs(screenW - static_cast<float>(viewport.width)) * 0.5f);
    viewport.y = static_cast<unsigned>(std::fabs(screenH - static_cast<float>(viewport.height)) * 0.5f);
    return viewport;
}
