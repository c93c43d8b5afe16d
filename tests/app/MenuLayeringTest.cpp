#include <gtest/gtest.h>

#include <array>
#include <string>

#include "PictureCompare.h"
#include "e2e/Process.h"
#include "platform/http/LoopbackHttpServer.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

// The main menu with the demo's advert configuration, banner and promotion picture served on
// loopback the way ./run serves them: a window's shade dims the adverts too, and PLAY stands
// clear of the banner and of the promotion.
class MenuLayering : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto ads = std::filesystem::path(COURIER_ASSET_DIR) / "ads";
    for (const char* name : {"racer", "farm", "racer_icon", "farm_icon"})
      server.route(std::string("/promo/") + name + ".png", 200, slurp(ads / "promo" / (std::string(name) + ".png")),
                   "image/png");
    std::string document = slurp(ads / "AdsXML.template.xml");
    const std::string base = server.url("/");
    for (auto at = document.find("{BASE}"); at != std::string::npos; at = document.find("{BASE}", at + base.size()))
      document.replace(at, 6, base);
    server.route("/AdsXML/org.couriertown.game.xml", 200, document, "text/xml");
  }
  Picture shot(const char* name) {
    Picture p;
    std::string error;
    EXPECT_TRUE(readPng(dir / name, p, error)) << error;
    return p;
  }
  static int brightness(const Picture& p, int x, int yFromBottom) {
    const auto* px = pixelAt(p, x, yFromBottom);
    return px[0] + px[1] + px[2];
  }

  TempDir folder;
  const std::filesystem::path dir = folder.path();
  LoopbackHttpServer server;
};

struct Box {
  int left = 100000, bottom = 100000, right = -1, top = -1;
  void add(int x, int y) {
    left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
  }
  bool empty() const { return right < 0; }
  bool overlaps(const Box& o, int gap) const {
    return left - gap <= o.right && o.left <= right + gap && bottom - gap <= o.top && o.bottom <= top + gap;
  }
};

TEST_F(MenuLayering, AWindowDimsTheAdvertsAndNothingCoversPlay) {
  writeText(dir / "menu.script", R"(await-network
frames 2
wait 1
expect-ad admob banner
expect-active PromoImage
expect-active PrivacyPanel
screenshot privacy.png
click Agree
frames 2
screenshot menu.png
)");
  auto run = runGame({"--headless", "--data-dir", (dir / "data").string(), "--script", (dir / "menu.script").string(),
                      "--log", (dir / "log.txt").string(), "--ads-url", server.url("/"), "--scene", "MainMenu"},
                     dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Picture windowed = shot("privacy.png"), bare = shot("menu.png");

  // The banner strip's middle (728x90 at 276, 10 from the bottom) and the promotion's.
  for (auto [x, y, what] : {std::tuple{640, 40, "banner"}, std::tuple{138, 60, "promotion"}}) {
    SCOPED_TRACE(what);
    EXPECT_LT(brightness(windowed, x, y) * 10, brightness(bare, x, y) * 8) << "dimmed under the window";
  }

  // PLAY is the green button; the banner is the pale strip along the bottom; the promotion
  // sits in the bottom-left corner. None of them come within 10 px of PLAY.
  Box play, banner;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      const auto* px = pixelAt(bare, x, y);
      if (px[1] > px[0] + 60 && px[1] > px[2] + 60 && x > 300 && x < 980 && y > 100) play.add(x, y);
      // The strip's cream (250, 250, 240), not the promotion's pure white.
      if (px[0] >= 245 && px[1] >= 245 && px[0] - px[2] >= 6 && px[0] - px[2] <= 14) banner.add(x, y);
    }
  ASSERT_FALSE(play.empty());
  ASSERT_FALSE(banner.empty());
  EXPECT_FALSE(play.overlaps(banner, 10)) << "PLAY from " << play.bottom << ", the banner up to " << banner.top;
  const Box promotion{18, 20, 258, 155};
  EXPECT_FALSE(play.overlaps(promotion, 10));
  EXPECT_FALSE(promotion.overlaps(banner, 0)) << "the banner starts right of the promotion";
}

}  // namespace
}  // namespace ct::test
