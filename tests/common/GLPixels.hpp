#pragma once

#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <string>

namespace TestSupport {

struct Pixel {
    int red;
    int green;
    int blue;
};

// The drawn picture's pixel at column x and row y of a window height pixels high, rows counted
// from the top. Mesa's software renderer copies the back buffer to the window when it presents,
// and keeps it. A pixel outside the window's drawable area reads as black.
inline Pixel ReadPixel(int x, int y, int height) {
    unsigned char rgba[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

inline void ExpectColour(const Pixel& actual, const Pixel& expected, const std::string& what) {
    const int tolerance = 3;
    EXPECT_NEAR(actual.red, expected.red, tolerance) << what;
    EXPECT_NEAR(actual.green, expected.green, tolerance) << what;
    EXPECT_NEAR(actual.blue, expected.blue, tolerance) << what;
}

}  // namespace TestSupport
