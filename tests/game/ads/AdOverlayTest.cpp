#include <gtest/gtest.h>

#include "content/UiKit.h"
#include "game/ads/AdOverlay.h"
#include "game/ads/AdsTestSupport.h"
#include "runtime/render/UiRaycast.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

namespace ct::test {
namespace {

class AdOverlayTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    GameObject& canvas = ui::canvas(*engine, "Canvas");
    game = &ui::button(*engine, canvas, "Play", {{0.5f, 0.5f}, {0, 0}, {400, 200}}, "Play");
    AdOverlay::create(*engine);
    step();
  }
  Button* game = nullptr;
  static constexpr Vec2 kCentre{640, 360};
  static constexpr Vec2 kCloseButton{1220, 660};
};

TEST_F(AdOverlayTest, AFullScreenAdvertTakesEveryTouchUntilItCloses) {
  EXPECT_EQ(buttonAt(*engine, kCentre), game);
  FullScreenAd ad;
  ad.network = AdNetwork::UnityAds;
  ad.test = true;
  ad.length = 1.0;
  ad.closeAfter = 0.5;
  ASSERT_TRUE(screen().show(ad));
  step();
  EXPECT_NE(buttonAt(*engine, kCentre), game);
  EXPECT_EQ(engine->Find("AdNetworkName")->GetComponent<Text>()->text, "Unity Ads");
  EXPECT_EQ(engine->Find("AdKind")->GetComponent<Text>()->text, "Test ad");
  EXPECT_EQ(engine->Find("AdClose"), nullptr);  // not before its time
  step(5);
  Button* close = buttonAt(*engine, kCloseButton);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->gameObject().name, "AdClose");
  close->Click();
  step();
  EXPECT_EQ(screen().fullScreen(), nullptr);
  EXPECT_EQ(buttonAt(*engine, kCentre), game);
}

TEST_F(AdOverlayTest, BannersAreStripsAtTheirPlaceWhileLoadedAndShown) {
  BannerStrip strip;
  strip.x = 276;
  strip.y = 620;
  strip.width = 728;
  strip.height = 90;
  const int id = screen().addBanner(strip);
  step();
  auto* shown = engine->Find("AdBanner" + std::to_string(id));
  EXPECT_EQ(shown, nullptr);  // not loaded yet
  screen().banner(id)->loaded = true;
  step();
  shown = engine->Find("AdBanner" + std::to_string(id));
  ASSERT_NE(shown, nullptr);
  const auto rect = shown->GetComponent<RectTransform>()->screenRect();
  EXPECT_FLOAT_EQ(rect.x, 276);
  EXPECT_FLOAT_EQ(rect.y, 720 - 620 - 90);  // from the top edge, in a bottom-up canvas
  EXPECT_FLOAT_EQ(rect.width, 728);
  screen().removeBanner(id);
  step(2);
  EXPECT_TRUE(engine->FindAll("AdBanner" + std::to_string(id)).empty());
}

}  // namespace
}  // namespace ct::test
