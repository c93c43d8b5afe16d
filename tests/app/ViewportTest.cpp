/*
 * Checks how the 1280 x 720 reference picture is fitted into a window, and how points and
 * rectangles are converted between the two through the fitted offset and scale.
 */
#include <gtest/gtest.h>

#include "app/desktop/Viewport.h"

namespace ct::desktop {
namespace {

struct FitCase {
  int windowWidth, windowHeight;
  int x, y, width, height;
};

class ViewportFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ViewportFit, TheGamesPictureIsAsLargeAsFitsAndCentred) {
  const FitCase& c = GetParam();
  const Viewport v = Viewport::fit(c.windowWidth, c.windowHeight);
  EXPECT_EQ(v.x, c.x);
  EXPECT_EQ(v.y, c.y);
  EXPECT_EQ(v.width, c.width);
  EXPECT_EQ(v.height, c.height);
  EXPECT_FLOAT_EQ(v.scale, static_cast<float>(c.width) / 1280.0f);
}

// The bars share the spare room equally: (1600 - 1280) / 2 = 160 at the sides, (1024 - 720) / 2 =
// 152 above and below.
INSTANTIATE_TEST_SUITE_P(Windows, ViewportFit,
                         ::testing::Values(FitCase{1280, 720, 0, 0, 1280, 720}, FitCase{1920, 1080, 0, 0, 1920, 1080},
                                           FitCase{1600, 720, 160, 0, 1280, 720}, FitCase{1280, 1024, 0, 152, 1280, 720},
                                           FitCase{640, 360, 0, 0, 640, 360}));

// Window y grows downwards and reference y upwards, so the window's height is passed in for the
// flip. At scale 2 the point (1280, 720) becomes (640, 360).
TEST(Viewport, WindowPixelsMapToReferencePixelsFromTheBottomLeft) {
  const Viewport v = Viewport::fit(1600, 720);  // bars of 160 at each side
  const Vec2 bottomLeft = v.toReference(160, 720, 720);
  EXPECT_FLOAT_EQ(bottomLeft.x, 0);
  EXPECT_FLOAT_EQ(bottomLeft.y, 0);
  const Vec2 topRight = v.toReference(1440, 0, 720);
  EXPECT_FLOAT_EQ(topRight.x, 1280);
  EXPECT_FLOAT_EQ(topRight.y, 720);
  const Viewport big = Viewport::fit(2560, 1440);
  const Vec2 middle = big.toReference(1280, 720, 1440);
  EXPECT_FLOAT_EQ(middle.x, 640);
  EXPECT_FLOAT_EQ(middle.y, 360);
}

// The scale is 1.5. The edges are rounded, not the size: 15.3 goes down to 15 and 165.3 up to 166,
// giving 151, where 100 * 1.5 = 150 would cut off the last column.
TEST(Viewport, ClipRectsRoundOutwardsToWholePixels) {
  const Viewport v = Viewport::fit(1920, 1080);
  const auto r = v.toPixels({10.2f, 20.5f, 100, 50});
  EXPECT_EQ(r.x, 15);
  EXPECT_EQ(r.y, 30);
  EXPECT_EQ(r.width, 151);   // 15.3 .. 165.3
  EXPECT_EQ(r.height, 76);   // 30.75 .. 105.75
}

}  // namespace
}  // namespace ct::desktop
