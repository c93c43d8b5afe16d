/*
 * Tests how a picture is shrunk to a box: first the resulting size, then the colour of each new
 * pixel. Solid pictures keep their colour at any scale, so the size cases can compare whole
 * pictures.
 */
#include "platform/picture/PictureFit.h"

#include <gtest/gtest.h>

#include "platform/picture/TestPictures.h"

namespace ct {
namespace {

TEST(PictureFit, ALargerPictureShrinksToItsBoxWithItsShapeKept) {
  struct Case {
    int width, height;
    PictureBox box;
    int fitWidth, fitHeight;
  };
  // The tighter side sets the scale and the other is rounded: 400x399 is limited by 72/399, and
  // 400 * 72 / 399 = 72.2 gives 72. 500x10 gives 2.56, so 3; 300x1 gives 0.43 but keeps one row.
  // 32x18 already fits and is not enlarged. A box side of 0 sets no limit: 200 * 30 / 90 = 66.7
  // gives 67.
  for (const Case& c : {Case{400, 399, {128, 72}, 72, 72}, Case{256, 144, {128, 72}, 128, 72},
                        Case{500, 10, {128, 72}, 128, 3}, Case{300, 1, {128, 72}, 128, 1},
                        Case{32, 18, {128, 72}, 32, 18}, Case{200, 90, {0, 30}, 67, 30}}) {
    const Picture in = test::solidPicture(c.width, c.height, 1, 2, 3);
    const Picture out = shrinkToFit(in, c.box);
    EXPECT_EQ(out.width, c.fitWidth) << c.width << "x" << c.height;
    EXPECT_EQ(out.height, c.fitHeight) << c.width << "x" << c.height;
    EXPECT_EQ(out.rgba, test::solidPicture(c.fitWidth, c.fitHeight, 1, 2, 3).rgba) << c.width << "x" << c.height;
    EXPECT_TRUE(fitsIn(out, c.box));
  }
}

// Each new pixel averages the pixels it covers; a transparent one lends no colour.
TEST(PictureFit, ANewPixelIsTheAverageOfThoseItCovers) {
  Picture in{4, 2, {}};
  const std::uint8_t pixels[8][4] = {{200, 0, 0, 255}, {0, 0, 200, 255}, {0, 0, 0, 0}, {90, 60, 30, 255},
                                     {100, 0, 0, 255}, {0, 0, 100, 255}, {0, 0, 0, 0}, {90, 60, 30, 255}};
  for (const auto& p : pixels) in.rgba.insert(in.rgba.end(), p, p + 4);
  const Picture out = shrinkToFit(in, {2, 1});
  ASSERT_EQ(out.width, 2);
  ASSERT_EQ(out.height, 1);
  // The left pixel covers four opaque ones: red (200 + 0 + 100 + 0) / 4 = 75, and blue likewise.
  // The right one covers two opaque and two transparent: the colour stays 90, 60, 30, and alpha
  // 510 / 4 = 127.5 rounds to 128.
  EXPECT_EQ(out.rgba, (std::vector<std::uint8_t>{75, 0, 75, 255, 90, 60, 30, 128}));
}

}  // namespace
}  // namespace ct
