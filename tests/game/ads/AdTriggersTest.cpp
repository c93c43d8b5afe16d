/*
 * Exercises the components that turn clicks, enabling and elapsed time into requests to the advert
 * mediator, and the one that shows on its button whether a rewarded video is ready. The tests
 * place a component on an object, drive it through the engine and read the result from the screen,
 * from Sub_scene or from the static load states in adAvailable. Those states are text, "Failed",
 * "called" or "Loaded", and are shared by the mediator and the indicator.
 */
#include <gtest/gtest.h>

#include "game/ads/AdTriggers.h"
#include "game/ads/AdsTestSupport.h"
#include "runtime/ui/Button.h"

namespace ct::test {
namespace {

class AdTriggersTest : public AdsTest {
 protected:
  // The Button is added before T, so a component that looks for its button when it starts can find
  // it.
  template <class T>
  T& onButton(const char* name) {
    GameObject& object = engine->CreateObject(name);
    object.AddComponent<Button>();
    return object.AddComponent<T>();
  }
  Button& buttonOf(Component& c) { return *c.gameObject().GetComponent<Button>(); }
};

TEST_F(AdTriggersTest, ReEnablingAnAdButtonStillMakesOneRequestPerClick) {
  ads->InspectorInterstitialAdsInit({"ADMOBINTERSTITIAL", "FACEBOOKINTERSTITIAL"}, 0);
  ads->AdsIdsInit(allIds());
  settle();
  auto& ad = onButton<Ad>("Play");
  for (int i = 0; i < 3; ++i) {
    ad.gameObject().SetActive(false);
    ad.gameObject().SetActive(true);
  }
  buttonOf(ad).Click();
  EXPECT_EQ(onScreen(), "admob");
  // Sub_scene holds the index in the order where the last request ended: 0 is AdMob, 1 would be
  // Facebook.
  EXPECT_EQ(ads->Sub_scene[0], 0);  // one request: a second would have moved on to Facebook
  ad.gameObject().SetActive(false);
  buttonOf(ad).Click();
  EXPECT_EQ(ads->Sub_scene[0], 0);
}

TEST_F(AdTriggersTest, TwoBannerObjectsRequestTwoBannersAndEitherRemovesBoth) {
  ads->AdsIdsInit(allIds());
  GameObject* b = nullptr;
  {
    Engine::Batch wiring(*engine);
    engine->CreateObject("A").AddComponent<ShowBanner>().BanerArgue = 0;
    b = &engine->CreateObject("B");
    b->AddComponent<ShowBanner>().BanerArgue = 1;
  }
  settle();
  EXPECT_EQ(screen().visibleBanners(), 2);
  b->SetActive(false);
  EXPECT_EQ(screen().banners().size(), 0u);
}

TEST_F(AdTriggersTest, ThePreloaderAsksAfterTenSecondsThenEveryFiveAndStandsStillWhilePaused) {
  AdsSequence::Internet_Available = true;
  ads->InspectorRewardAdsInit({"FACEBOOKREWARDED"}, 3);
  auto& loader = engine->CreateObject("Loader").AddComponent<LoadRewarded>();
  std::vector<double> asked;
  auto watch = [&] {
    // An ask leaves "called" behind; putting "Failed" back lets the next ask be noticed.
    if (adAvailable::FbRewardLoaded == "called") {
      asked.push_back(engine->time().time);
      adAvailable::FbRewardLoaded = "Failed";
    }
  };
  for (int i = 0; i < 200; ++i) {  // 25 s
    step();
    watch();
  }
  ASSERT_GE(asked.size(), 3u);
  // With steps of 0.125 s the first ask comes at 10.25 s and the next at 15.375 s; at that spacing
  // a third falls at 20.5 s, within the 25 s played.
  EXPECT_DOUBLE_EQ(asked[0], 10.125 + kStep);
  EXPECT_DOUBLE_EQ(asked[1] - asked[0], 5.0 + kStep);
  engine->time().timeScale = 0;
  const float before = loader.interval;
  step(40);
  EXPECT_EQ(loader.interval, before);
}

TEST_F(AdTriggersTest, OfflineThePreloaderNeverCallsTheMediator) {
  ads->InspectorRewardAdsInit({"FACEBOOKREWARDED"}, 3);
  engine->CreateObject("Loader").AddComponent<LoadRewarded>();
  step(200);
  EXPECT_EQ(adAvailable::FbRewardLoaded, "Failed");
}

TEST_F(AdTriggersTest, TheIndicatorFollowsTheLoadStates) {
  struct Case {
    const char *unity, *admob, *fb, *vungle;
    bool start, after;
  };
  // One "Loaded" switches the button on. "called" for AdMob and Facebook does not stop it going
  // off, whereas "called" for Unity leaves it alone.
  const Case cases[] = {
      {"Failed", "Failed", "Failed", "Failed", true, false},
      {"Failed", "called", "called", "Failed", true, false},
      {"Failed", "Failed", "Loaded", "Failed", false, true},
      {"Loaded", "Failed", "Failed", "Failed", false, true},
      {"called", "Failed", "Failed", "Failed", true, true},  // neither rule: left as it was
      {"called", "Failed", "Failed", "Failed", false, false},
  };
  auto& indicator = onButton<adAvailable>("EarnCoins");
  for (const auto& c : cases) {
    adAvailable::UnityRewardLoaded = c.unity;
    adAvailable::AdmobRewardLoaded = c.admob;
    adAvailable::FbRewardLoaded = c.fb;
    adAvailable::VungleRewardLoaded = c.vungle;
    // The first four rows start from the opposite of the expected value, so a component that did
    // nothing would fail them.
    buttonOf(indicator).interactable = c.start;
    step();
    EXPECT_EQ(buttonOf(indicator).interactable, c.after) << c.unity << c.admob << c.fb << c.vungle;
  }
}

}  // namespace
}  // namespace ct::test
