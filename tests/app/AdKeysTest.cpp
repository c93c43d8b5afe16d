/*
 * Checks which keys a full-screen advert keeps from the game. Each test hands adTakesKey a screen,
 * a key and whether it went down, then looks at the screen. The advert's clock is moved by hand
 * with advance.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "app/desktop/AdKeys.h"
#include "platform/ads/AdScreen.h"

namespace ct {
namespace {

struct Shown {
  AdScreen screen;
  int closed = 0;
  Shown() {
    FullScreenAd ad;
    ad.length = 5;
    ad.closeAfter = 3;
    // The callback holds `this`, so a Shown has to stay where it was built.
    ad.onClosed = [this](bool) { ++closed; };
    screen.show(std::move(ad));
  }
};

TEST(AdKeys, NoAdvertTakesNoKey) {
  AdScreen screen;
  EXPECT_FALSE(desktop::adTakesKey(&screen, SDLK_ESCAPE, true));
  EXPECT_FALSE(desktop::adTakesKey(nullptr, SDLK_ESCAPE, true));
}

// Escape closes the advert only once it offers its close button; every key is taken meanwhile.
TEST(AdKeys, EscapeClosesTheAdvertOnceItCanBeClosed) {
  Shown s;
  s.screen.advance(1);
  EXPECT_TRUE(desktop::adTakesKey(&s.screen, SDLK_ESCAPE, true));
  EXPECT_TRUE(s.screen.fullScreen());
  EXPECT_TRUE(desktop::adTakesKey(&s.screen, SDLK_RETURN, true));
  // 1 + 2.5 = 3.5 seconds: past closeAfter, short of the length.
  s.screen.advance(2.5);
  ASSERT_TRUE(s.screen.canClose());
  EXPECT_TRUE(desktop::adTakesKey(&s.screen, SDLK_LEFT, true));
  EXPECT_TRUE(desktop::adTakesKey(&s.screen, SDLK_ESCAPE, false));
  EXPECT_TRUE(s.screen.fullScreen()) << "only a key going down closes it";
  EXPECT_TRUE(desktop::adTakesKey(&s.screen, SDLK_ESCAPE, true));
  EXPECT_FALSE(s.screen.fullScreen());
  EXPECT_EQ(s.closed, 1);
}

}  // namespace
}  // namespace ct
