#include <gtest/gtest.h>

#include "content/RiderWardrobe.h"
#include "game/common/CharacterBuilder.h"
#include "game/common/CharacterRig.h"
#include "game/frontend/Charactercustomization.h"
#include "game/frontend/ScreenTest.h"
#include "game/progress/CoinWallet.h"
#include "runtime/Database.h"
#include "support/DatabaseFaults.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/animation/Animator.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

namespace ct::test {
namespace {

// Categories as assets/wardrobe.xml lists them: Shirts 0, ..., Hats 3.
constexpr int kShirts = 0, kHats = 3;

class WardrobeTest : public ScreenTest {
 protected:
  Charactercustomization& open() {
    load("Customization");
    return *Charactercustomization::ins.get();
  }
  // A second visit, with a dress of 100 and a hat of 50 in the cart.
  Charactercustomization& cartOfDressAndHat(int coins) {
    open();
    start();
    auto& w = open();
    CoinWallet::current().setBalance("coins", coins);
    click("Shirts");
    click("InnerButtonsPanel/1");
    click("Hats");
    click("InnerButtonsPanel/1");
    click("Ok");
    return w;
  }
};

TEST_F(WardrobeTest, TheFirstVisitRaisesALowBalanceTo300AndWearsTheDefaults) {
  CoinWallet::current().setBalance("coins", 120);
  auto& w = open();
  EXPECT_EQ(CoinWallet::current().balance("coins"), 300);
  EXPECT_EQ(w.temp3, 0);
  EXPECT_EQ(settings().GetInt("FirstTimeCustomization"), 1);
  EXPECT_EQ(settings().GetInt("TotalCategories"), static_cast<int>(w.Category.size()));
  for (std::size_t i = 0; i < w.Category.size(); ++i) EXPECT_TRUE(settings().HasKey("ItemId" + std::to_string(i)));
  click("Shirts");
  EXPECT_EQ(engine->Find("InnerButtonsPanel/1/PriceTag"), nullptr) << "the first visit shows no prices";
}

TEST_F(WardrobeTest, TheFirstVisitLeavesAHigherBalanceAndItsCartIsFree) {
  CoinWallet::current().setBalance("coins", 1000);
  open();
  EXPECT_EQ(CoinWallet::current().balance("coins"), 1000);
  click("Shirts");
  click("InnerButtonsPanel/3");
  click("Ok");
  EXPECT_EQ(text("totalprice"), "Free");
  click("Buy");
  EXPECT_EQ(CoinWallet::current().balance("coins"), 1000);
  EXPECT_EQ(settings().GetInt("ItemId0"), 3);
  EXPECT_EQ(Charactercustomization::ins->temp3, 1) << "the next purchase costs coins";
}

TEST_F(WardrobeTest, ACartDearerThanTheBalanceWarnsAndStoresNothing) {
  auto& w = cartOfDressAndHat(120);
  EXPECT_EQ(text("totalprice"), "150");
  click("Buy");
  EXPECT_NE(engine->Find("WarningPanel"), nullptr);
  EXPECT_EQ(CoinWallet::current().balance("coins"), 120);
  EXPECT_EQ(settings().GetInt("ItemId" + std::to_string(kShirts)), 0);
  EXPECT_EQ(settings().GetInt("ItemId" + std::to_string(kHats)), 0);
  // The stored outfit is back on: no hat.
  EXPECT_FALSE(w.Category[kHats].Item[1].Object->activeSelf());
}

TEST_F(WardrobeTest, TakingTheHatOutLowersTheTotalAndTheCartKeepsIt) {
  cartOfDressAndHat(120);
  click("CartButtonsPanel/" + std::to_string(kHats));
  EXPECT_EQ(text("totalprice"), "100");
  click("Ok");
  EXPECT_EQ(text("totalprice"), "100");
  EXPECT_NE(engine->Find("CartButtonsPanel/0"), nullptr);
  EXPECT_EQ(engine->Find("CartButtonsPanel/" + std::to_string(kHats)), nullptr);
  click("Buy");
  EXPECT_EQ(CoinWallet::current().balance("coins"), 20);
  EXPECT_EQ(settings().GetInt("ItemId0"), 1);
  EXPECT_NE(engine->Find("successpanel"), nullptr);
}

// A purchase empties the cart, and what was bought once costs nothing when it is put on again.
TEST_F(WardrobeTest, WhatWasBoughtIsNotPaidForAgain) {
  auto& w = cartOfDressAndHat(1000);
  click("CartButtonsPanel/0");  // the hat alone
  click("Buy");
  EXPECT_EQ(CoinWallet::current().balance("coins"), 950);
  EXPECT_EQ(engine->Find("CartPanel"), nullptr) << "the cart closes";
  EXPECT_TRUE(w.cartButtons().empty());
  click("Ok");
  EXPECT_EQ(text("totalprice"), "0");
  click("Buy");
  EXPECT_EQ(CoinWallet::current().balance("coins"), 950);

  click("Hats");
  click("InnerButtonsPanel/2");
  click("InnerButtonsPanel/1");  // back to the hat just bought
  click("Ok");
  EXPECT_EQ(text("totalprice"), "0");
  EXPECT_EQ(text("CartButtonsPanel/3/Price"), "Owned");
  click("Buy");
  EXPECT_EQ(CoinWallet::current().balance("coins"), 950);

  // Another hat bought, then the first one worn again: still owned.
  click("Hats");
  click("InnerButtonsPanel/2");
  click("Ok");
  const int second = std::stoi(text("totalprice"));
  click("Buy");
  EXPECT_EQ(settings().GetInt("ItemId" + std::to_string(kHats)), 2);
  click("Hats");
  click("InnerButtonsPanel/1");
  click("Ok");
  click("Buy");
  EXPECT_EQ(CoinWallet::current().balance("coins"), 950 - second);
  EXPECT_EQ(settings().GetInt("ItemId" + std::to_string(kHats)), 1);
}

TEST_F(WardrobeTest, ACartTheDiskRefusesLeavesCoinsAndOutfitAsTheyWere) {
  auto& w = cartOfDressAndHat(1000);
  refuseCommits(engine->database());
  click("Buy");
  EXPECT_EQ(CoinWallet::current().balance("coins"), 1000);
  EXPECT_EQ(settings().GetInt("ItemId" + std::to_string(kHats)), 0);
  EXPECT_EQ(settings().GetInt("ItemOwned3_1"), 0);
  EXPECT_FALSE(w.Category[kHats].Item[1].Object->activeSelf()) << "the stored outfit is back on";
}

TEST_F(WardrobeTest, AnObjectItemHidesTheOthersOfItsCategory) {
  auto& w = open();
  click("Hats");
  click("InnerButtonsPanel/1");
  click("InnerButtonsPanel/2");
  const auto& hats = w.Category[kHats].Item;
  EXPECT_FALSE(hats[0].Object->activeSelf());
  EXPECT_FALSE(hats[1].Object->activeSelf());
  EXPECT_TRUE(hats[2].Object->activeSelf());
}

TEST_F(WardrobeTest, EmotesOneToFourPlayAndFiveDoesNothing) {
  auto& w = open();
  click("Emotes/3");
  EXPECT_TRUE(w.player_animator->IsName("3"));
  GameObject& five = engine->CreateObject("5");
  w.Emotes(five);
  EXPECT_TRUE(w.player_animator->IsName("3"));
}

TEST_F(WardrobeTest, TheApplierDressesARiderInTheBoughtOutfit) {
  cartOfDressAndHat(1000);
  click("Buy");
  ASSERT_EQ(settings().GetInt("ItemId3"), 1);
  load("LevelSelection");
  GameObject& rider = BuildCharacter(*engine, CharacterLook{}, CharacterKind::Rider, "LevelRider");
  auto& applier = addOutfitApplier(*engine, rider);
  step(2);
  EXPECT_TRUE(applier.Category[kHats].Item[1].Object->activeInHierarchy());
  EXPECT_EQ(rider.GetComponent<CharacterRig>()->shirt->color, applier.Category[kShirts].Item[1].tint);
}

TEST(WardrobeItem, AnItemOfNeitherKindLogsAndChangesNothing) {
  LogCapture log;
  Categories category;
  category.Item.resize(2);
  EXPECT_FALSE(wardrobe::apply(category, 1));
  EXPECT_TRUE(log.contains(wardrobe::kMissingPart));
}

}  // namespace
}  // namespace ct::test
