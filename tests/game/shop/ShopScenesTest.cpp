#include <gtest/gtest.h>

#include "game/GameTestSupport.h"
#include "game/ads/AdsSequence.h"
#include "game/progress/CoinWallet.h"
#include "game/shop/inAppPurchase.h"
#include "platform/ads/AdSimulator.h"
#include "runtime/GameObject.h"
#include "support/ClickButton.h"

namespace ct::test {
namespace {

class ShopScenes : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    inAppPurchase::next = 1;
  }
  void TearDown() override {
    GameTest::TearDown();
    AdsSequence::resetClassState();
  }
  void click(const char* path) {
    clickButton(*engine, path);
  }
  int cash() { return CoinWallet::current().balance("currency"); }
};

TEST_F(ShopScenes, WithoutTheAdvertMediatorTheVideoButtonsPayAtOnce) {
  load("InAppPurchase");
  click("Buy");
  click("BuyNow");
  click("AfterVideoComp");
  EXPECT_EQ(cash(), 500);
  load("InApp");
  click("WatchVideo");
  EXPECT_EQ(cash(), 600);
  EXPECT_EQ(settings().GetInt("AdsWatched"), 1);
}

// With the mediator and its simulated networks (answers in 0.25 s, videos of 1 s).
class ShopVideos : public ShopScenes {
 protected:
  void SetUp() override {
    ShopScenes::SetUp();
    AdSimSettings rates;
    for (auto& network : rates.table)
      for (auto& format : network) format = {1.0, 0.25, 1.0};
    rates.closeAfter = 0.5;
    sim = std::make_shared<AdSimulator>(engine->mainLoop(), rates, 7);
    engine->services().set<AdSimulator>(sim);
    ads = &engine->CreateObject("AdsSequence").AddComponent<AdsSequence>();
    step();
    ads->InspectorRewardAdsInit({"ADMOBREWARDEDVIDEO"}, 3);
  }
  void networksUp() {
    AdIdSlots ids;
    ids[0] = "ca-app-pub-1234567890123456/1234567890";
    ids[1] = "ca-app-pub-1234567890123456/2234567890";
    ids[2] = "ca-app-pub-1234567890123456/3234567890";
    ads->AdsIdsInit(ids);
    step(30);
  }
  // The video on screen plays to its end and the player closes it.
  void watch() {
    ASSERT_NE(sim->screen().fullScreen(), nullptr) << "a video shows";
    step(80);
    ASSERT_TRUE(sim->screen().close());
    step(30);
  }
  std::shared_ptr<AdSimulator> sim;
  AdsSequence* ads = nullptr;
};

TEST_F(ShopVideos, TheModelShopPaysOnceTheVideoItAskedForIsWatched) {
  networksUp();
  load("InAppPurchase");
  AdsSequence::onRewardedVideoAdCompleted();
  EXPECT_EQ(cash(), 0) << "a video another screen asked for pays nothing here";
  click("Buy");
  click("BuyNow");
  click("AfterVideoComp");
  EXPECT_EQ(cash(), 0);
  ASSERT_NO_FATAL_FAILURE(watch());
  EXPECT_EQ(cash(), 500);
  AdsSequence::onRewardedVideoAdCompleted();
  EXPECT_EQ(cash(), 500);
}

// A request that shows nothing (no fill) stays unpaid: the next video, asked for by the other
// button, pays only its own request.
TEST_F(ShopVideos, AVideoThatNeverShowedIsNotPaidByTheNextOne) {
  sim->setFillRate(AdNetwork::AdMob, AdFormat::Rewarded, 0.0);
  networksUp();
  load("InApp");
  click("Next");
  step();
  click("ItemShow");
  step();
  click("NotEnough/WatchVideo");
  step(30);
  EXPECT_EQ(sim->screen().fullScreen(), nullptr);
  sim->setFillRate(AdNetwork::AdMob, AdFormat::Rewarded, 1.0);
  ads->LoadRewarded();
  step(30);
  click("BikesWatchVideo/WatchVideo");
  ASSERT_NO_FATAL_FAILURE(watch());
  EXPECT_EQ(cash(), 100);
  EXPECT_EQ(settings().GetInt("AdsWatched"), 1);
}

// The buttons follow the shown model a frame late: RIDE tapped right after Next must not take
// the next model, which is not owned, into the level.
TEST_F(ShopScenes, RideRefusesAModelNotOwnedWhateverTheButtonsShow) {
  inAppPurchase::next = 0;
  load("InAppPurchase");
  settings().SetString("PlayerCar", "Motorbike1");
  click("Next");
  click("Select");
  step(2);
  EXPECT_EQ(settings().GetString("PlayerCar"), "Motorbike1");
  EXPECT_EQ(engine->scenes().activeSceneName(), "InAppPurchase");
  click("Back");
  step();
  click("Select");
  step(2);
  EXPECT_EQ(engine->scenes().activeSceneName(), "LevelSelection");
}

}  // namespace
}  // namespace ct::test
