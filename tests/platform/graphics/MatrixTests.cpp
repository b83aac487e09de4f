/*
 * Checks the matrix builders and TransformCoordinate against hand-worked results. ExpectMatrixNear
 * compares whole matrices cell by cell, and transformed points then show what those cells do. The
 * expected values fix one convention for the tests: points are row vectors multiplied from the
 * left, so translation sits in row 3, and z grows away from the viewer.
 */
#include "platform/graphics/Matrix.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Platform::Matrix;
using Platform::Vector3;

// An absolute margin, needed because the cosine of a float quarter turn is about -4e-8 rather than
// 0.
constexpr float Tolerance = 1e-6f;

void ExpectMatrixNear(const Matrix& actual, const Matrix& expected) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], Tolerance) << "row " << row << ", column " << column;
        }
    }
}

TEST(MatrixTest, LookAlongZMovesTheEyeToTheOrigin) {
    const Matrix view = Platform::MatrixLookAtLH({3.0f, 4.0f, -35.0f}, {3.0f, 4.0f, -34.0f}, {0.0f, 1.0f, 0.0f});

    // Looking along +z with +y up leaves the axes alone, so the last row is just the negated eye:
    // (3, 4, -35) gives -3, -4, 35.
    ExpectMatrixNear(view, {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-3, -4, 35, 1}}});
}

TEST(MatrixTest, LookAlongXTurnsTheWorldAboutY) {
    // Looking along +x: world x becomes depth, world -z becomes screen right.
    const Matrix view = Platform::MatrixLookAtLH({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});

    ExpectMatrixNear(view, {{{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 1}}});
    const Vector3 ahead = Platform::TransformCoordinate({5.0f, 0.0f, 0.0f}, view);
    EXPECT_NEAR(ahead.z, 5.0f, Tolerance);
}

TEST(MatrixTest, OrthographicProjectionMapsTheViewBoxToClipSpace) {
    const Matrix projection = Platform::MatrixOrthoLH(1920.0f, 1080.0f, -10.0f, 5000.0f);

    ExpectMatrixNear(projection, {{{2.0f / 1920.0f, 0, 0, 0}, {0, 2.0f / 1080.0f, 0, 0}, {0, 0, 1.0f / 5010.0f, 0}, {0, 0, 10.0f / 5010.0f, 1}}});
    // The corner sits on the near plane: x = 960 * 2/1920 = 1, y = -540 * 2/1080 = -1, z =
    // -10/5010 + 10/5010 = 0. At the far plane z = 5000/5010 + 10/5010 = 1, so depth runs from 0
    // to 1, not from -1.
    const Vector3 corner = Platform::TransformCoordinate({960.0f, -540.0f, -10.0f}, projection);
    EXPECT_NEAR(corner.x, 1.0f, Tolerance);
    EXPECT_NEAR(corner.y, -1.0f, Tolerance);
    EXPECT_NEAR(corner.z, 0.0f, Tolerance);
    EXPECT_NEAR(Platform::TransformCoordinate({0.0f, 0.0f, 5000.0f}, projection).z, 1.0f, Tolerance);
}

TEST(MatrixTest, RotationsTurnEachAxisIntoTheNext) {
    const float quarter = std::numbers::pi_v<float> / 2.0f;
    // Each case turns one axis into the next in the cycle x, y, z, x, which fixes the sign of the
    // sine terms; a transposed rotation would give the negated axis.
    const struct {
        Matrix rotation;
        Vector3 from;
        Vector3 to;
    } cases[] = {
        {Platform::MatrixRotationZ(quarter), {1, 0, 0}, {0, 1, 0}},
        {Platform::MatrixRotationX(quarter), {0, 1, 0}, {0, 0, 1}},
        {Platform::MatrixRotationY(quarter), {0, 0, 1}, {1, 0, 0}},
    };
    for (const auto& test : cases) {
        const Vector3 turned = Platform::TransformCoordinate(test.from, test.rotation);
        EXPECT_NEAR(turned.x, test.to.x, Tolerance);
        EXPECT_NEAR(turned.y, test.to.y, Tolerance);
        EXPECT_NEAR(turned.z, test.to.z, Tolerance);
    }
}

TEST(MatrixTest, ProductAppliesTheLeftMatrixFirst) {
    const Matrix scaleThenMove = Platform::MatrixMultiply(Platform::MatrixScaling(2.0f, 3.0f, 1.0f), Platform::MatrixTranslation(10.0f, 20.0f, 30.0f));
    const Matrix moveThenScale = Platform::MatrixMultiply(Platform::MatrixTranslation(10.0f, 20.0f, 30.0f), Platform::MatrixScaling(2.0f, 3.0f, 1.0f));

    // Scaling first takes (1, 1, 0) to (2, 3, 0) and then to (12, 23, 30). Moving first gives (11,
    // 21, 30), which scales to (22, 63, 30).
    const Vector3 first = Platform::TransformCoordinate({1.0f, 1.0f, 0.0f}, scaleThenMove);
    const Vector3 second = Platform::TransformCoordinate({1.0f, 1.0f, 0.0f}, moveThenScale);
    EXPECT_FLOAT_EQ(first.x, 12.0f);
    EXPECT_FLOAT_EQ(first.y, 23.0f);
    EXPECT_FLOAT_EQ(first.z, 30.0f);
    EXPECT_FLOAT_EQ(second.x, 22.0f);
    EXPECT_FLOAT_EQ(second.y, 63.0f);
    ExpectMatrixNear(Platform::MatrixMultiply(scaleThenMove, Platform::MatrixIdentity()), scaleThenMove);
}

}  // namespace
