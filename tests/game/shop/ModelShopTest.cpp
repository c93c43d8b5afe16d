/*
 * Runs the shop that shows one bike model at a time in a small scene built by hand, covering the
 * carousel, prices, purchase, selection, video reward and click sound. The fixture's build fills
 * the wallet, makes the models and wires the shop's parts; show then runs one frame, and a test
 * presses buttons by calling the shop's methods. Cash lives in the wallet, ownership in the
 * settings under the model's name, and the shown index in a static of the shop. A test that needs
 * a certain index or saved ownership at opening therefore sets it before build.
 */
#include <gtest/gtest.h>

#include "game/common/SceneNames.h"
#include "game/progress/CoinWallet.h"
#include "game/shop/inAppPurchase.h"
#include "game/shop/isItemPurchased.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Text.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class ModelShop : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The index is static and outlives an engine, so it is put back to the first model for every
    // test.
    inAppPurchase::next = 0;
  }
  void build(int cash, std::vector<const char*> names = {"Motorbike1", "Motorbike2", "Motorbike3", "bike4", "bike5"}) {
    CoinWallet::current().setBalance("currency", cash);
    // The scene's values are in place before the components wake.
    Engine::Batch batch(engine());
    GameObject& o = engine().CreateObject("Shop");
    auto& music = o.AddComponent<AudioSource>();
    music.clip = std::make_shared<AudioClip>(AudioClip{"music", 22050, {}});
    music.loop = true;
    shop = &o.AddComponent<inAppPurchase>();
    shop->sound_touch = std::make_shared<AudioClip>(AudioClip{"touch", 22050, {}});
    for (const char* name : names) {
      GameObject& model = engine().CreateObject(name);
      // Only Motorbike1 starts out owned; another model counts as owned at opening through the
      // value saved under its name.
      model.AddComponent<isItemPurchased>().isItemBuy = std::string(name) == "Motorbike1";
      shop->Players.push_back(&model);
    }
    auto part = [&](const char* name) { return &engine().CreateObject(name, &o); };
    shop->NotEnoughMoney = part("NotEnoughMoney");
    shop->Buywindow = part("Buywindow");
    shop->NotEnoughMoney->SetActive(false);
    shop->Buywindow->SetActive(false);
    shop->play = part("play");
    shop->buy = part("buy");
    shop->price = &part("price")->AddComponent<Text>();
    shop->Score = &part("Score")->AddComponent<Text>();
  }
  void show() { step(1, 1.0f / 60); }
  int cash() { return CoinWallet::current().balance("currency"); }
  Text& priceText() { return *shop->price; }
  inAppPurchase* shop = nullptr;
};

TEST_F(ModelShop, ShowsOneModelWithItsPriceAndState) {
  build(1234);
  show();
  EXPECT_EQ(shop->Score->text, "1234");
  EXPECT_TRUE(shop->Players[0]->activeSelf());
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(shop->Players[i]->activeSelf());
  EXPECT_TRUE(shop->play->activeSelf());
  EXPECT_FALSE(shop->buy->activeSelf());
  const std::pair<int, const char*> prices[] = {{1, "4000"}, {2, "8000"}, {3, "10000"}, {4, "15000"}};
  // Each Next moves on by one model, and the price and buttons are read after a frame has run.
  for (auto [index, shown] : prices) {
    shop->Next();
    step(1, 1.0f / 60);
    EXPECT_EQ(priceText().text, shown) << index;
    EXPECT_TRUE(shop->buy->activeSelf());
    EXPECT_FALSE(shop->play->activeSelf());
  }
}

TEST_F(ModelShop, TheCarouselWrapsAndIsKeptForTheRun) {
  build(0);
  show();
  // From 0, Back wraps to 4, the last of five, and Next returns to 0. Two more moves leave 2,
  // which must still stand after the engine is replaced.
  shop->Back();
  EXPECT_EQ(inAppPurchase::next, 4);
  shop->Next();
  EXPECT_EQ(inAppPurchase::next, 0);
  shop->Next();
  shop->Next();
  start();
  build(0);
  show();
  EXPECT_EQ(inAppPurchase::next, 2);
  EXPECT_TRUE(shop->Players[2]->activeSelf());
}

TEST_F(ModelShop, BuysAtThePriceOrOpensTheNotEnoughWindow) {
  struct Case {
    int cash;
    bool bought;
    int left;
  };
  for (const Case c : {Case{8000, true, 0}, Case{7999, false, 7999}}) {
    start();
    // The first case saves ownership of this bike, so it is cleared before each purchase. Index 2
    // is Motorbike3 at 8000: a balance of 8000 leaves 0, while 7999 is one short and stays
    // untouched.
    engine().settings().SetInt("Motorbike3", 0);
    inAppPurchase::next = 2;
    build(c.cash);
    show();
    shop->Buy();
    EXPECT_TRUE(shop->Buywindow->activeSelf());
    shop->BuyNow();
    EXPECT_FALSE(shop->Buywindow->activeSelf());
    EXPECT_EQ(shop->NotEnoughMoney->activeSelf(), !c.bought);
    EXPECT_EQ(cash(), c.left);
    EXPECT_EQ(engine().settings().GetInt("Motorbike3"), c.bought ? 1 : 0);
    step(1, 1.0f / 60);
    EXPECT_EQ(shop->play->activeSelf(), c.bought);
  }
}

TEST_F(ModelShop, AModelOutsideThePriceTableIsNeverSold) {
  // At this same position Motorbike2 costs 4000, which the cash would cover, so the refusal shows
  // that position alone does not give a price.
  build(1000000, {"Motorbike1", "Prototype"});
  show();
  shop->Next();
  shop->BuyNow();
  EXPECT_TRUE(shop->NotEnoughMoney->activeSelf());
  EXPECT_EQ(cash(), 1000000);
  EXPECT_EQ(engine().settings().GetInt("Prototype"), 0);
}

TEST_F(ModelShop, OwnershipSavedUnderTheNameIsShownOnTheNextVisit) {
  engine().settings().SetInt("bike4", 1);
  inAppPurchase::next = 3;
  build(0);
  show();
  EXPECT_TRUE(shop->play->activeSelf());
}

TEST_F(ModelShop, SelectStoresTheBikeAndOpensTheMapInTheParkingMode) {
  // An empty scene under this name gives Select something to open.
  engine().scenes().Register(std::string(scene::LevelSelection), [](Engine&) {});
  build(0);
  engine().settings().SetInt("Motorbike2", 1);
  // The key is saved after build has run, so the flag on the model is set by hand as well.
  shop->Players[1]->GetComponent<isItemPurchased>()->isItemBuy = true;
  show();
  shop->Next();
  shop->Select();
  EXPECT_EQ(engine().settings().GetString("PlayerCar"), "Motorbike2");
  EXPECT_EQ(engine().settings().GetString("Mode"), "Parking");
  step(1, 1.0f / 60);
  EXPECT_EQ(engine().scenes().activeSceneName(), "LevelSelection");
}

TEST_F(ModelShop, TheVideoRewardPaysAndClosesTheWindow) {
  build(10);
  show();
  shop->Next();
  // A balance of 10 cannot cover 4000, so the not-enough window opens; the reward of 500 then
  // makes 510.
  shop->BuyNow();
  ASSERT_TRUE(shop->NotEnoughMoney->activeSelf());
  shop->AfterVideoComp();
  EXPECT_FALSE(shop->NotEnoughMoney->activeSelf());
  EXPECT_EQ(cash(), 510);
}

TEST_F(ModelShop, TheClickSoundGivesWayToTheMusicAfterATenthOfASecond) {
  build(0);
  show();
  auto* source = shop->gameObject().GetComponent<AudioSource>();
  shop->Next();
  EXPECT_EQ(source->clip->name, "touch");
  EXPECT_FALSE(source->loop);
  // Three frames are 0.05 s, still inside the tenth of a second. Five more make 8/60, about 0.13
  // s, so the music must be back.
  step(3, 1.0f / 60);
  EXPECT_EQ(source->clip->name, "touch");
  step(5, 1.0f / 60);
  EXPECT_EQ(source->clip->name, "music");
  EXPECT_TRUE(source->loop);
  EXPECT_TRUE(source->mainVoicePlaying());
}

}  // namespace
}  // namespace ct::test
