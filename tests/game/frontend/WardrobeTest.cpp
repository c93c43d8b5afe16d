/*
 * Plays the wardrobe as a customer would: pick a category, try an item on, press Ok to see the
 * cart and its total, then Buy. Panel buttons are addressed by number, the item's index under
 * InnerButtonsPanel and the category's index under CartButtonsPanel. The worn item is stored per
 * category as "ItemId" plus the category's index, while ownership is kept apart, so changing
 * clothes does not lose what was paid for. A first visit is free and later ones cost coins, which
 * is why many tests go through a first visit and restart before shopping. The last tests apply the
 * stored outfit to a rider outside the wardrobe.
 */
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
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ct::test {
namespace {

// Categories as assets/wardrobe.xml lists them: Shirts 0, ..., Hats 3.
constexpr int kShirts = 0, kHats = 3;

class WardrobeTest : public ScreenTest {
 protected:
  // The reference belongs to the scene just loaded, so it must be fetched again after another
  // load() or start().
  Charactercustomization& open() {
    load("Customization");
    return *Charactercustomization::ins.get();
  }
  // A second visit, with a dress of 100 and a hat of 50 in the cart.
  Charactercustomization& cartOfDressAndHat(int coins) {
    // This opening uses up the free first visit; after start() the flag is found in the saved
    // settings and prices apply.
    open();
    start();
    auto& w = open();
    // Set after both openings, because the first visit may raise a low balance to 300 and so undo
    // a smaller amount.
    CoinWallet::current().setBalance("coins", coins);
    click("Shirts");
    click("InnerButtonsPanel/1");
    click("Hats");
    click("InnerButtonsPanel/1");
    // Ok turns the items tried on into the cart, 100 + 50 = 150 in total; nothing is paid yet.
    click("Ok");
    return w;
  }
};

TEST_F(WardrobeTest, TheFirstVisitRaisesALowBalanceTo300AndWearsTheDefaults) {
  CoinWallet::current().setBalance("coins", 120);
  auto& w = open();
  EXPECT_EQ(CoinWallet::current().balance("coins"), 300);
  // temp3 is 0 while the purchase is free and becomes 1 after the first Buy.
  EXPECT_EQ(w.temp3, 0);
  EXPECT_EQ(settings().GetInt("FirstTimeCustomization"), 1);
  EXPECT_EQ(settings().GetInt("TotalCategories"), static_cast<int>(w.Category.size()));
  // The defaults are written for every category, so later readers find a key even where nothing
  // was chosen.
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
  // Item 3 of category 0 was picked, so the index 3 is stored under "ItemId0".
  EXPECT_EQ(settings().GetInt("ItemId0"), 3);
  EXPECT_EQ(Charactercustomization::ins->temp3, 1) << "the next purchase costs coins";
}

TEST_F(WardrobeTest, ACartDearerThanTheBalanceWarnsAndStoresNothing) {
  // 120 coins would cover the dress or the hat alone but not the 150 for both; the refusal must
  // hold for the whole cart, not buy part of it.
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
  // The cart's button carries the category's index, so "3" takes out the hat and leaves the dress
  // at 100.
  click("CartButtonsPanel/" + std::to_string(kHats));
  EXPECT_EQ(text("totalprice"), "100");
  // Pressing Ok again must not bring back the hat that was taken out, although it was tried on
  // before.
  click("Ok");
  EXPECT_EQ(text("totalprice"), "100");
  EXPECT_NE(engine->Find("CartButtonsPanel/0"), nullptr);
  EXPECT_EQ(engine->Find("CartButtonsPanel/" + std::to_string(kHats)), nullptr);
  click("Buy");
  // 120 coins less the dress at 100 leave 20.
  EXPECT_EQ(CoinWallet::current().balance("coins"), 20);
  EXPECT_EQ(settings().GetInt("ItemId0"), 1);
  EXPECT_NE(engine->Find("successpanel"), nullptr);
}

// A purchase empties the cart, and what was bought once costs nothing when it is put on again.
TEST_F(WardrobeTest, WhatWasBoughtIsNotPaidForAgain) {
  auto& w = cartOfDressAndHat(1000);
  // Taking out the dress leaves the hat at 50, so 1000 goes down to 950.
  click("CartButtonsPanel/0");  // the hat alone
  click("Buy");
  EXPECT_EQ(CoinWallet::current().balance("coins"), 950);
  EXPECT_EQ(engine->Find("CartPanel"), nullptr) << "the cart closes";
  EXPECT_TRUE(w.cartButtons().empty());
  // The cart was emptied by the purchase, so opening it again totals 0 and a second Buy takes
  // nothing.
  click("Ok");
  EXPECT_EQ(text("totalprice"), "0");
  click("Buy");
  EXPECT_EQ(CoinWallet::current().balance("coins"), 950);

  click("Hats");
  click("InnerButtonsPanel/2");
  // Going by way of another hat makes the owned one a fresh choice, so it does enter the cart, but
  // at no cost.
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
  // The price is read from the screen, so the check below holds whatever the second hat costs. It
  // has to be a number here: stoi throws on a word such as "Free".
  const int second = std::stoi(text("totalprice"));
  click("Buy");
  EXPECT_EQ(settings().GetInt("ItemId" + std::to_string(kHats)), 2);
  click("Hats");
  click("InnerButtonsPanel/1");
  click("Ok");
  click("Buy");
  // Just the second hat was paid for. Putting the first one on again was free even though another
  // had been worn and stored in between.
  EXPECT_EQ(CoinWallet::current().balance("coins"), 950 - second);
  EXPECT_EQ(settings().GetInt("ItemId" + std::to_string(kHats)), 1);
}

TEST_F(WardrobeTest, ACartTheDiskRefusesLeavesCoinsAndOutfitAsTheyWere) {
  auto& w = cartOfDressAndHat(1000);
  // Commits are refused from here on, after the cart is filled and the balance stored, so the
  // failure hits the purchase itself.
  refuseCommits(engine->database());
  click("Buy");
  EXPECT_EQ(CoinWallet::current().balance("coins"), 1000);
  EXPECT_EQ(settings().GetInt("ItemId" + std::to_string(kHats)), 0);
  // The key names category 3, item 1. Ownership must fail along with the coins, or the hat would
  // be free the next time.
  EXPECT_EQ(settings().GetInt("ItemOwned3_1"), 0);
  EXPECT_FALSE(w.Category[kHats].Item[1].Object->activeSelf()) << "the stored outfit is back on";
}

TEST_F(WardrobeTest, AnObjectItemHidesTheOthersOfItsCategory) {
  auto& w = open();
  click("Hats");
  click("InnerButtonsPanel/1");
  click("InnerButtonsPanel/2");
  const auto& hats = w.Category[kHats].Item;
  // "No hat" is an object item like the others, so it too must be switched off when a hat is put
  // on.
  EXPECT_FALSE(hats[0].Object->activeSelf());
  EXPECT_FALSE(hats[1].Object->activeSelf());
  EXPECT_TRUE(hats[2].Object->activeSelf());
}

TEST_F(WardrobeTest, EmotesOneToFourPlayAndFiveDoesNothing) {
  auto& w = open();
  click("Emotes/3");
  EXPECT_TRUE(w.player_animator->IsName("3"));
  // The emote is taken from the object's name. "5" has none, so the animator must stay in the
  // state "3" set before.
  GameObject& five = engine->CreateObject("5");
  w.Emotes(five);
  EXPECT_TRUE(w.player_animator->IsName("3"));
}

// What an item's card says: its name, and its price with a coin, "Owned" (bought, or the
// default) or, on the first visit, "Free"; the frame marks the item tried on.
TEST_F(WardrobeTest, EachItemShowsItsNameAndItsPriceOwnedOrFree) {
  struct Card {
    std::string name, label;  // label: the price tag's text, or the "Free" tag's when that shows
    bool priceTag, coin, selected;
  };
  // A fatal check inside the lambda ends just the lambda, so the calls are wrapped in
  // ASSERT_NO_FATAL_FAILURE to stop the test as well.
  const auto expectCards = [this](const std::vector<Card>& cards) {
    for (std::size_t p = 0; p < cards.size(); ++p) {
      const std::string at = "InnerButtonsPanel/" + std::to_string(p);
      SCOPED_TRACE(at);
      const Card& c = cards[p];
      EXPECT_EQ(text(at + "/Name"), c.name);
      EXPECT_EQ(engine->Find(at + "/PriceTag") != nullptr, c.priceTag);
      // Exactly one of the two tags shows on a card.
      EXPECT_EQ(engine->Find(at + "/FreeTag") != nullptr, !c.priceTag);
      EXPECT_EQ(text(at + (c.priceTag ? "/PriceTag/Price" : "/FreeTag")), c.label);
      EXPECT_EQ(engine->Find(at + "/PriceTag/Coin") != nullptr, c.coin);
      EXPECT_EQ(engine->Find(at + "/Selected") != nullptr, c.selected);
      const GameObject* picture = engine->Find(at + "/Picture");
      ASSERT_NE(picture, nullptr);
      const auto& sprite = picture->GetComponent<Image>()->sprite;
      ASSERT_TRUE(sprite && sprite->picture && !sprite->picture->empty()) << "the game draws each item's picture";
    }
  };
  CoinWallet::current().setBalance("coins", 1000);
  open();
  click("Hats");
  // On the free visit even the default's "Owned" stands in the free tag, and no card has a price
  // tag.
  ASSERT_NO_FATAL_FAILURE(expectCards({{"No hat", "Owned", false, false, true},
                                       {"Cap", "Free", false, false, false},
                                       {"Helmet", "Free", false, false, false},
                                       {"Beanie", "Free", false, false, false}}));
  click("InnerButtonsPanel/1");
  click("Ok");
  click("Buy");  // the first visit's cap, free
  // Buying ends the free visit without a reload: the same cards now use the price tag, and the
  // coin appears just where there is something to pay.
  ASSERT_NO_FATAL_FAILURE(expectCards({{"No hat", "Owned", true, false, false},
                                       {"Cap", "Owned", true, false, true},
                                       {"Helmet", "90", true, true, false},
                                       {"Beanie", "70", true, true, false}}));
  // Pictures differ from item to item.
  EXPECT_NE(engine->Find("InnerButtonsPanel/2/Picture")->GetComponent<Image>()->sprite,
            engine->Find("InnerButtonsPanel/3/Picture")->GetComponent<Image>()->sprite);
  click("InnerButtonsPanel/2");
  // The frame follows the item tried on at once, before anything is bought.
  EXPECT_EQ(engine->Find("InnerButtonsPanel/1/Selected"), nullptr);
  EXPECT_NE(engine->Find("InnerButtonsPanel/2/Selected"), nullptr);
}

// The cart lists each entry's name and price ("Owned" for one bought before) beside the total.
TEST_F(WardrobeTest, TheCartListsNamesAndPrices) {
  cartOfDressAndHat(1000);
  EXPECT_EQ(text("CartButtonsPanel/0/Name"), "Blue hoodie");
  EXPECT_EQ(text("CartButtonsPanel/0/Price"), "100");
  EXPECT_EQ(text("CartButtonsPanel/3/Name"), "Cap");
  EXPECT_EQ(text("CartButtonsPanel/3/Price"), "50");
  EXPECT_NE(engine->Find("CartButtonsPanel/3/Price/Coin"), nullptr);
  EXPECT_EQ(text("totalprice"), "150");
  click("Buy");
  // Choosing the cap again after buying it lists it in the cart, but as "Owned", without a coin
  // and adding nothing to the total.
  click("Hats");
  click("InnerButtonsPanel/1");
  click("Ok");
  EXPECT_EQ(text("CartButtonsPanel/3/Name"), "Cap");
  EXPECT_EQ(text("CartButtonsPanel/3/Price"), "Owned");
  EXPECT_EQ(engine->Find("CartButtonsPanel/3/Price/Coin"), nullptr);
  EXPECT_EQ(text("totalprice"), "0");
}

TEST_F(WardrobeTest, EmoteButtonsAreNamedAndShowAnIcon) {
  open();
  const std::vector<std::string> names{"Wave", "Clap", "Cheer", "Dance"};
  for (std::size_t e = 0; e < names.size(); ++e) {
    // The buttons are named from 1 while the list counts from 0: "Wave" is "Emotes/1".
    const std::string at = "Emotes/" + std::to_string(e + 1);
    EXPECT_EQ(text(at + "/Text"), names[e]);
    const GameObject* icon = engine->Find(at + "/Icon");
    ASSERT_NE(icon, nullptr) << at;
    const auto& sprite = icon->GetComponent<Image>()->sprite;
    EXPECT_TRUE(sprite && sprite->picture && !sprite->picture->empty()) << at;
  }
}

TEST_F(WardrobeTest, TheApplierDressesARiderInTheBoughtOutfit) {
  cartOfDressAndHat(1000);
  click("Buy");
  ASSERT_EQ(settings().GetInt("ItemId3"), 1);
  // Leaving the wardrobe's scene means that the outfit can reach the rider through the saved
  // settings, not through the wardrobe's objects.
  load("LevelSelection");
  GameObject& rider = BuildCharacter(*engine, CharacterLook{}, CharacterKind::Rider, "LevelRider");
  auto& applier = addOutfitApplier(*engine, rider);
  step(2);
  EXPECT_TRUE(applier.Category[kHats].Item[1].Object->activeInHierarchy());
  // The two kinds of item are both covered: the hat is an object switched on, the shirt a tint
  // given to the rig's material.
  EXPECT_EQ(rider.GetComponent<CharacterRig>()->shirt->color, applier.Category[kShirts].Item[1].tint);
}

TEST(WardrobeItem, AnItemOfNeitherKindLogsAndChangesNothing) {
  LogCapture log;
  Categories category;
  // The items are left as constructed, with nothing to show or to tint, so apply() must return
  // false and log the missing part.
  category.Item.resize(2);
  EXPECT_FALSE(wardrobe::apply(category, 1));
  EXPECT_TRUE(log.contains(wardrobe::kMissingPart));
}

}  // namespace
}  // namespace ct::test
