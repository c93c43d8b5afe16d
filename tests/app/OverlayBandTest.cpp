#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "OffscreenSupport.h"
#include "app/desktop/OverlayBand.h"
#include "app/desktop/Viewport.h"
#include "content/UiKit.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Image.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

using desktop::Viewport;
namespace overlay = desktop::overlay;

struct Shape {
  int width, height;
};

class OverlayBand : public EngineFixture, public ::testing::WithParamInterface<Shape> {};

// The F3 overlay in the window shapes a player may give it: its lines sit whole in a band of
// their own along the top, and the game's picture (here all red, with a white HUD strip along
// its top edge where the level's clock and counters stand) is drawn whole under the band, at
// the picture's own shape.
TEST_P(OverlayBand, TheOverlayHidesNothingOfTheGameAndItsLinesFit) {
  const Shape shape = GetParam();
  GameObject& canvas = ui::canvas(engine(), "Canvas");
  ui::image(engine(), canvas, "Game", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, {1, 0, 0, 1});
  ui::image(engine(), canvas, "Hud", {{0.5f, 1}, {0, -10}, {1280, 20}}, {1, 1, 1, 1});
  // As long as they grow: the slowest frames, the largest scenes.
  const std::vector<std::string> lines{"frame 133.3 ms, worst 999.9 ms in the last second",
                                       "objects 12345, shapes 6789 in 1234 draws, UI 567"};
  Picture p;
  std::string error;
  ASSERT_TRUE(offscreen().capture(engine(), p, error, nullptr, shape.width, shape.height, lines)) << error;
  const int band = overlay::bandHeight(lines.size(), shape.width);
  ASSERT_GT(band, 0);
  const Viewport game = Viewport::fit(shape.width, shape.height, band);
  EXPECT_LE(game.y + game.height, shape.height - band);
  EXPECT_NEAR(static_cast<float>(game.width) / static_cast<float>(game.height), 1280.0f / 720.0f, 0.01f);

  int red = 0, white = 0, overlayText = 0, reds = 0;
  int textRight = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const auto* px = pixelAt(p, x, y);
      const bool isRed = px[0] > 200 && px[1] < 60 && px[2] < 60, isWhite = px[0] > 240 && px[1] > 240 && px[2] > 240;
      const bool inGame = x >= game.x && x < game.x + game.width && y >= game.y && y < game.y + game.height;
      reds += isRed;
      if (inGame) {
        red += isRed;
        white += isWhite;
      } else if (y >= shape.height - band && px[1] > 120) {
        ++overlayText;
        textRight = std::max(textRight, x);
      }
    }
  EXPECT_EQ(reds, red) << "the game is drawn only in its place";
  // The whole picture shows: its red and its HUD strip, nothing laid over them.
  const double area = static_cast<double>(game.width) * game.height;
  EXPECT_GT(red + white, area * 0.98);
  EXPECT_GT(white, area * 20 / 720 * 0.8) << "the HUD strip at the picture's top shows";
  EXPECT_GT(overlayText, 200) << "the overlay's text is in its band";
  EXPECT_LT(textRight, shape.width - 4) << "every line ends inside the window";
  EXPECT_EQ(overlay::rows(lines, shape.width).size(), static_cast<std::size_t>((band - 2 * overlay::kPadding) / overlay::kRowHeight));
}

INSTANTIATE_TEST_SUITE_P(Windows, OverlayBand, ::testing::Values(Shape{1280, 720}, Shape{900, 720}, Shape{1280, 500},
                                                                  Shape{600, 400}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(OverlayRows, LinesShareOneRowWhereTheWindowIsWideEnoughElseOneARow) {
  const std::vector<std::string> lines{"a", "b"};
  EXPECT_EQ(overlay::rows(lines, 1280), std::vector<std::string>{"a   |   b"});
  EXPECT_EQ(overlay::rows(lines, 600), lines);
  EXPECT_EQ(overlay::bandHeight(2, 1280), overlay::kRowHeight + 2 * overlay::kPadding);
  EXPECT_EQ(overlay::bandHeight(2, 600), 2 * overlay::kRowHeight + 2 * overlay::kPadding);
  EXPECT_EQ(overlay::bandHeight(0, 1280), 0);
  EXPECT_EQ(Viewport::fit(1280, 720, 0).height, 720);
}

}  // namespace
}  // namespace ct::test
