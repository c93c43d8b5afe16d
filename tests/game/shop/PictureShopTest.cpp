/*
 * Runs the shop that shows bikes as pictures, with purchases in two steps, rewards for videos and
 * bars that grow with time. The fixture's build wires the shop by hand and runs one frame, after
 * which tests call the shop's button methods and read its texts, windows and saved values.
 * ItemShow compares price and balance and opens a window; Buy_item does the paying. WatchVideo
 * counts videos in the settings and, for type 1, adds cash. Some results show at once and others
 * only after a frame, so the place of each step matters.
 */
#include <gtest/gtest.h>

#include "game/progress/CoinWallet.h"
#include "game/shop/Purchase.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class PictureShop : public EngineFixture {
 protected:
  void build(int cash) {
    CoinWallet::current().setBalance("currency", cash);
    GameObject& o = engine().CreateObject("Shop");
    shop = &o.AddComponent<Purchase>();
    for (const char* name : {"Motorbike1", "Motorbike2", "Motorbike3", "bike4", "bike5"})
      shop->PlayerShow.push_back({name, {}});
    // Prices match the bikes in PlayerShow by index, so both lists must keep the same order and
    // length.
    shop->PlayerPrice = {0, 4000, 8000, 10000, 15000};
    shop->AdsToWatch = 3;
    auto part = [&](const char* name) { return &engine().CreateObject(name, &o); };
    shop->BuyButton = part("BuyButton");
    shop->PlayButton = part("PlayButton");
    shop->purchasedImg = part("purchasedImg");
    shop->BikesWatchVideo = part("BikesWatchVideo");
    shop->BuyCanvas = part("BuyCanvas");
    shop->NotEnough = part("NotEnough");
    shop->UnlockConfirmation = part("UnlockConfirmation");
    // The windows start closed, so one found active later was opened by the shop.
    for (GameObject* w : {shop->BuyCanvas, shop->NotEnough, shop->UnlockConfirmation}) w->SetActive(false);
    shop->Score_Txt = &part("Score_Txt")->AddComponent<Text>();
    shop->ScoreMenu = &part("ScoreMenu")->AddComponent<Text>();
    shop->adsWatched_txt = &part("adsWatched_txt")->AddComponent<Text>();
    shop->power_br = &part("power")->AddComponent<Image>();
    shop->weight_bar = &part("weight")->AddComponent<Image>();
    shop->grip_bar = &part("grip")->AddComponent<Image>();
    shop->nitro_bar = &part("nitro")->AddComponent<Image>();
    // This first frame starts the shop, so values it reads at opening, such as AdsWatched, must be
    // saved before build is called.
    step(1, 1.0f / 60);
  }
  bool forSale() const { return shop->BuyButton->activeSelf() && !shop->PlayButton->activeSelf(); }
  bool owned() const { return !shop->BuyButton->activeSelf() && shop->PlayButton->activeSelf() && shop->purchasedImg->activeSelf(); }
  int cash() { return CoinWallet::current().balance("currency"); }
  // Next wraps round, so each index from 0 to 4 is reached from wherever the shop stands. An index
  // outside that range would keep the loop running without end.
  void goTo(int index) {
    while (shop->PlayerIndex != index) shop->Next();
  }
  Purchase* shop = nullptr;
};

TEST_F(PictureShop, OpensOnTheFirstBikeWithTheSavedVideoCount) {
  engine().settings().SetInt("AdsWatched", 2);
  build(300);
  EXPECT_EQ(shop->PlayerIndex, 0);
  EXPECT_EQ(shop->Score_Txt->text, "Free");
  EXPECT_EQ(shop->adsWatched_txt->text, "2");
  EXPECT_EQ(shop->ScoreMenu->text, "300");
  EXPECT_EQ(engine().time().timeScale, 1.0f);
}

TEST_F(PictureShop, BothWaysRoundTheCarouselWrap) {
  build(0);
  shop->Prev();
  EXPECT_EQ(shop->PlayerIndex, 4);
  shop->Next();
  EXPECT_EQ(shop->PlayerIndex, 0);
  EXPECT_TRUE(owned()) << "the first bike is always free";
  // The text written on a move has a leading space, unlike the plain "Free" the shop opens with.
  EXPECT_EQ(shop->Score_Txt->text, " Free");
  shop->Next();
  EXPECT_TRUE(forSale());
  EXPECT_EQ(shop->Score_Txt->text, "$ 4000");
}

TEST_F(PictureShop, AtTheFirstBikeNoWindowOpens) {
  build(0);
  shop->ItemShow();
  EXPECT_FALSE(shop->BuyCanvas->activeSelf());
  EXPECT_FALSE(shop->NotEnough->activeSelf());
}

// Price against balance: equal buys and leaves 0; one short opens the not-enough window.
TEST_F(PictureShop, BuysWhenTheBalanceCoversThePrice) {
  struct Case {
    int cash, index;
    bool bought;
    int left;
  };
  for (const Case c : {Case{8000, 2, true, 0}, Case{7999, 2, false, 7999}, Case{20000, 4, true, 5000}}) {
    start();
    build(c.cash);
    // Ownership saved by an earlier case would make the bike already bought, so it is cleared
    // before moving to it.
    engine().settings().SetInt(shop->PlayerShow[c.index].name, 0);
    goTo(c.index);
    shop->ItemShow();
    EXPECT_EQ(shop->BuyCanvas->activeSelf(), c.bought) << c.cash;
    EXPECT_EQ(shop->NotEnough->activeSelf(), !c.bought) << c.cash;
    // ItemShow has only chosen the window; cash and ownership change here. With 20000 and the bike
    // at 15000, 5000 is left.
    if (c.bought) shop->Buy_item();
    EXPECT_EQ(cash(), c.left) << c.cash;
    EXPECT_EQ(engine().settings().GetInt(shop->PlayerShow[c.index].name), c.bought ? 1 : 0);
    EXPECT_EQ(owned(), c.bought);
  }
}

TEST_F(PictureShop, ABoughtBikeIsNotPaidForTwice) {
  build(10000);
  goTo(1);
  shop->ItemShow();
  shop->Buy_item();
  // The first call takes 4000 from 10000. A second payment would leave 2000 instead of 6000.
  shop->Buy_item();
  EXPECT_EQ(cash(), 6000);
  shop->Next();
  shop->Prev();
  EXPECT_TRUE(owned());
}

// The window was opened on an older balance: the purchase still never goes below 0.
TEST_F(PictureShop, AStaleBalanceCannotOverdraw) {
  build(5000);
  goTo(1);
  shop->ItemShow();
  // At 5000 the purchase window opened for a price of 4000. Buy_item has to look at the wallet
  // again, or the balance would fall to -3900.
  CoinWallet::current().setBalance("currency", 100);
  shop->Buy_item();
  EXPECT_EQ(cash(), 100);
  EXPECT_EQ(engine().settings().GetInt("Motorbike2"), 0);
  EXPECT_TRUE(shop->NotEnough->activeSelf());
}

TEST_F(PictureShop, TheVideoRewardShowsOnlyAfterTheNextStep) {
  build(50);
  shop->WatchVideo(1);
  EXPECT_EQ(cash(), 150);
  step(1, 1.0f / 60);
  // The wallet already holds 150, but the label keeps 50 until a move to another bike and the
  // frame after it.
  EXPECT_EQ(shop->ScoreMenu->text, "50");
  shop->Next();
  step(1, 1.0f / 60);
  EXPECT_EQ(shop->ScoreMenu->text, "150");
  shop->WatchVideo(0);
  EXPECT_EQ(cash(), 150) << "only type 1 pays";
}

TEST_F(PictureShop, EnoughVideosUnlockEveryBikeWithinAFrame) {
  build(0);
  shop->WatchVideo(0);
  shop->WatchVideo(0);
  EXPECT_FALSE(shop->UnlockConfirmation->activeSelf());
  // The third video reaches AdsToWatch and opens the confirmation at once, while the bikes are
  // saved as owned only in the next frame.
  shop->WatchVideo(0);
  EXPECT_TRUE(shop->UnlockConfirmation->activeSelf());
  EXPECT_EQ(engine().settings().GetInt("bike5"), 0);
  step(1, 1.0f / 60);
  for (const auto& p : shop->PlayerShow) EXPECT_EQ(engine().settings().GetInt(p.name), 1) << p.name;
  EXPECT_FALSE(shop->BikesWatchVideo->activeSelf());
  EXPECT_EQ(engine().settings().GetInt("AdsWatched"), 3);
}

TEST_F(PictureShop, CountsBeyondTheGoalUnlockNothing) {
  build(0);
  // This video raises the count from 3 to 4. The unlock belongs to the moment the count meets the
  // goal, not to every count above it.
  engine().settings().SetInt("AdsWatched", 3);
  shop->WatchVideo(0);
  step(1, 1.0f / 60);
  EXPECT_EQ(engine().settings().GetInt("bike4"), 0);
}

TEST_F(PictureShop, BarsGrowOverASecondAfterNextAndJumpAfterPrev) {
  build(0);
  // Thirty frames are half a second, so the bar is near half of its final 0.2. The tolerance
  // covers the odd frame run by build.
  for (int i = 0; i < 30; ++i) step(1, 1.0f / 60);
  EXPECT_NEAR(shop->power_br->fillAmount, 0.1f, 0.01f);
  for (int i = 0; i < 40; ++i) step(1, 1.0f / 60);
  EXPECT_FLOAT_EQ(shop->power_br->fillAmount, 0.2f);
  EXPECT_FLOAT_EQ(shop->weight_bar->fillAmount, 0.5f);
  EXPECT_FLOAT_EQ(shop->nitro_bar->fillAmount, shop->grip_bar->fillAmount);
  // Next empties the bar at once and lets it grow again; Prev shows the full value after a single
  // frame.
  shop->Next();
  EXPECT_EQ(shop->power_br->fillAmount, 0.0f);
  step(1, 1.0f / 60);
  EXPECT_LT(shop->power_br->fillAmount, 0.05f);
  for (int i = 0; i < 70; ++i) step(1, 1.0f / 60);
  shop->Prev();
  step(1, 1.0f / 60);
  EXPECT_FLOAT_EQ(shop->power_br->fillAmount, 0.2f) << "fillratio kept: the first bike's bars at once";
}

}  // namespace
}  // namespace ct::test
