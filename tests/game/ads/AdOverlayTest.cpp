#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "content/UiKit.h"
#include "game/frontend/Loading.h"
#include "game/ads/AdOverlay.h"
#include "game/ads/AdsTestSupport.h"
#include "runtime/render/UiRaycast.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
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

// The loading screen under an interstitial waits for it: its bar, the scaled clock and its
// timed calls stand still while the advert shows (its own count-down runs on) and go on when
// it closes, so the player sees the whole loading screen after the advert.
TEST_F(AdOverlayTest, TheScreenUnderAFullScreenAdvertWaitsUntilItCloses) {
  registerScenes(*engine);
  engine->scenes().LoadScene("Loading");
  step(2);
  GameObject* screenObject = engine->Find("LoadingScreen");
  ASSERT_NE(screenObject, nullptr);
  Loading* loading = screenObject->GetComponent<Loading>();
  ASSERT_NE(loading, nullptr);
  ASSERT_NE(loading->img, nullptr);
  bool called = false;
  loading->Invoke(0.5f, [&] { called = true; });
  FullScreenAd ad;
  ad.length = 10;
  ad.closeAfter = 4;
  ASSERT_TRUE(screen().show(ad));
  step();
  const float shownAt = loading->img->fillAmount;
  const double clock = engine->time().time;
  step(40);  // five seconds: the bar alone would have filled and left the scene
  EXPECT_EQ(engine->scenes().activeSceneName(), "Loading");
  EXPECT_FLOAT_EQ(loading->img->fillAmount, shownAt);
  EXPECT_EQ(engine->time().time, clock);
  EXPECT_FALSE(called);
  ASSERT_TRUE(screen().canClose()) << "the advert's own clock ran on";
  ASSERT_TRUE(screen().close());
  step(2);
  EXPECT_GT(loading->img->fillAmount, shownAt);
  EXPECT_EQ(engine->time().timeScale, 1.0f) << "the game's own switch untouched";
  step(4);
  EXPECT_TRUE(called);
  EXPECT_EQ(engine->scenes().activeSceneName(), "Loading") << "the loading screen's three seconds still to run";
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
