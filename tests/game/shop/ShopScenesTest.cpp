#include <gtest/gtest.h>

#include "game/GameTestSupport.h"
#include "game/ads/AdsSequence.h"
#include "game/progress/CoinWallet.h"
#include "game/shop/inAppPurchase.h"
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

// With the mediator, the model shop pays once the video it asked for is watched to the end.
TEST_F(ShopScenes, WithTheMediatorTheRewardWaitsForTheVideoAndPaysOnce) {
  GameObject& mediator = engine->CreateObject("AdsSequence");
  mediator.AddComponent<AdsSequence>();
  step();
  load("InAppPurchase");
  AdsSequence::onRewardedVideoAdCompleted();
  EXPECT_EQ(cash(), 0) << "a video another screen asked for pays nothing here";
  click("Buy");
  click("BuyNow");
  click("AfterVideoComp");
  EXPECT_EQ(cash(), 0);
  AdsSequence::onRewardedVideoAdCompleted();
  AdsSequence::onRewardedVideoAdCompleted();
  EXPECT_EQ(cash(), 500);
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
