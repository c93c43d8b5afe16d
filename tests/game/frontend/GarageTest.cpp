/*
 * Plays through the garage as a player would, by clicking named buttons from the main menu on, and
 * checks what buying, painting and choosing a vehicle do. Each result is looked for in several
 * places that must agree: the coin wallet, the saved settings, the garage's own fields and the
 * texts on screen. The balance is set before the garage opens, and the amounts are picked around
 * two prices, 500 for the second vehicle and 200 for a colour.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/cameras/CameraController.h"
#include "game/frontend/InAppManager.h"
#include "game/frontend/ScreenTest.h"
#include "game/progress/CoinWallet.h"
#include "runtime/Database.h"
#include "support/DatabaseFaults.h"
#include "runtime/GameObject.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ct::test {
namespace {

class GarageTest : public ScreenTest {
 protected:
  // The coins are set after the menu has loaded and before Play, so the garage finds them when it
  // opens. The returned reference belongs to this visit; a test that leaves and comes back must
  // ask InAppManager::ins again.
  InAppManager& openGarage(int coins) {
    load("MainMenu");
    step(120);
    CoinWallet::current().setBalance("coins", coins);
    click("Play");
    step(2);
    return *InAppManager::ins.get();
  }
};

// The colour keys hold each vehicle's own paint, so the level shows it until one is bought.
TEST_F(GarageTest, FirstStartFreesTheStartVehicleAndStoresEveryVehiclesPaint) {
  InAppManager& garage = openGarage(0);
  EXPECT_EQ(settings().GetInt("FTINAPP"), 1);
  EXPECT_EQ(settings().GetInt("CarPurchase0"), 1);
  for (int i = 0; i < garage.TotalVehicles; ++i) {
    EXPECT_EQ(boughtColour(settings(), i), garage.Obj[i].Vehicle_colour) << i;
    EXPECT_TRUE(settings().HasKey(std::to_string(i) + "color_a"));
    // GetInt gives 0 for an absent key as well, so this says that the others are not bought, not
    // that a 0 was written for them.
    EXPECT_EQ(settings().GetInt("CarPurchase" + std::to_string(i)), i == 0 ? 1 : 0);
  }
  EXPECT_EQ(text("ButtonText"), "Play");
  EXPECT_EQ(text("PricePanelValue"), "Free");
}

TEST_F(GarageTest, UnlockingWithExactlyThePriceLeavesNothing) {
  InAppManager& garage = openGarage(500);
  click("NextCar");
  // Pins the price the test relies on. With 500 coins the purchase must pass on equality and leave
  // 500 - 500 = 0.
  ASSERT_EQ(garage.shown().CarPrice, 500);
  EXPECT_EQ(text("ButtonText"), "Unlock");
  click("SelectBtn");
  EXPECT_EQ(CoinWallet::current().balance("coins"), 0);
  EXPECT_EQ(settings().GetInt("CarPurchase1"), 1);
  EXPECT_EQ(text("ButtonText"), "Play");
  // With no coins left a colour for 200 is out of reach, so Paint goes off although the vehicle is
  // now owned.
  EXPECT_FALSE(engine->Find("BtnUpgrade")->GetComponent<Button>()->interactable);
  EXPECT_EQ(engine->Find("Lock"), nullptr);
}

TEST_F(GarageTest, OneCoinShortWarnsAndChangesNothing) {
  // 499 is one below the price. Wallet, stored key and the flag in memory are checked apart, since
  // a half-done purchase could change just one of them.
  InAppManager& garage = openGarage(499);
  click("NextCar");
  click("SelectBtn");
  EXPECT_EQ(CoinWallet::current().balance("coins"), 499);
  EXPECT_EQ(settings().GetInt("CarPurchase1"), 0);
  EXPECT_EQ(text("WarnText"), "You don't have enough coins");
  EXPECT_NE(engine->Find("WarnPanel"), nullptr);
  EXPECT_FALSE(garage.shown().isunlock);
}

// A purchase the disk refuses leaves coins and vehicle as they were, for the run too.
TEST_F(GarageTest, AnUnlockTheDiskRefusesLeavesTheVehicleLocked) {
  InAppManager& garage = openGarage(500);
  click("NextCar");
  // Commits are refused only once the garage is open and the second vehicle is shown, so the
  // purchase is what meets the failure and not the first-start writes.
  refuseCommits(engine->database());
  click("SelectBtn");
  EXPECT_EQ(CoinWallet::current().balance("coins"), 500);
  EXPECT_EQ(settings().GetInt("CarPurchase1"), 0);
  EXPECT_FALSE(garage.shown().isunlock);
  EXPECT_EQ(text("ButtonText"), "Unlock");
}

// A price shows beside a coin; "Free" and "Unlocked" do not.
TEST_F(GarageTest, APriceShowsBesideACoin) {
  InAppManager& garage = openGarage(500);
  // A missing coin object counts as not shown. The field is read again at each call, so the answer
  // follows every click.
  const auto coin = [&] { return garage.PriceCoin && garage.PriceCoin->activeInHierarchy(); };
  EXPECT_FALSE(coin()) << text("PricePanelValue");
  click("NextCar");
  EXPECT_EQ(text("PricePanelValue"), "500");
  EXPECT_TRUE(coin());
  click("SelectBtn");
  EXPECT_EQ(text("PricePanelValue"), "Unlocked");
  EXPECT_FALSE(coin());
  click("NextCar");
  EXPECT_TRUE(coin()) << text("PricePanelValue");
  // From the third vehicle two steps back lead over the bought second one to the free first one.
  click("PreviouCar");
  click("PreviouCar");
  EXPECT_EQ(text("PricePanelValue"), "Free");
  EXPECT_FALSE(coin());
}

TEST_F(GarageTest, SteppingWrapsAtBothEnds) {
  InAppManager& garage = openGarage(0);
  const int last = garage.TotalVehicles - 1;
  // One step back from index 0 lands on TotalVehicles - 1, and one step on from there returns to
  // 0. The vehicle left behind must be switched off each time, or two would stand on the
  // turntable.
  click("PreviouCar");
  EXPECT_EQ(garage.index, last);
  EXPECT_TRUE(garage.Obj[last].Vehicles->activeSelf());
  EXPECT_FALSE(garage.Obj[0].Vehicles->activeSelf());
  click("NextCar");
  EXPECT_EQ(garage.index, 0);
  EXPECT_FALSE(garage.Obj[last].Vehicles->activeSelf());
}

// The bars follow the shown vehicle after every step, in both directions and across the wrap.
TEST_F(GarageTest, StatBarsFollowEachArrowStep) {
  InAppManager& garage = openGarage(0);
  // The bars take the vehicle's figures unscaled. shown() is asked anew on each call, so the
  // comparison is with the vehicle now on view.
  const auto expectBarsOfShown = [&](const char* step) {
    const CarsInfo& car = garage.shown();
    EXPECT_FLOAT_EQ(garage.ImageUpgradePanelValue[0]->fillAmount, car.Speed) << step;
    EXPECT_FLOAT_EQ(garage.ImageUpgradePanelValue[1]->fillAmount, car.BrakeTorque) << step;
    EXPECT_FLOAT_EQ(garage.ImageUpgradePanelValue[2]->fillAmount, car.Sensitivity) << step;
  };
  ASSERT_GE(garage.TotalVehicles, 3);
  // If the first two vehicles were equally fast, a speed bar that never moved would pass
  // unnoticed.
  ASSERT_NE(garage.Obj[0].Speed, garage.Obj[1].Speed);
  // The shown index runs 1, 2, 1, 0, last, 0, which covers both directions and crosses the wrap
  // both ways.
  const char* steps[] = {"NextCar", "NextCar", "PreviouCar", "PreviouCar", "PreviouCar", "NextCar"};
  for (const char* step : steps) {
    click(step);
    expectBarsOfShown(step);
  }
}

// A look at a locked vehicle with no coins leaves Paint off; coins earned on the menu since
// switch it on again at the next visit.
TEST_F(GarageTest, CoinsEarnedSinceTheLastVisitMakePaintClickable) {
  openGarage(0);
  click("NextCar");
  click("PreviouCar");
  EXPECT_FALSE(engine->Find("BtnUpgrade")->GetComponent<Button>()->interactable);
  click("BackBtn");
  step(2);
  // The balance changes while the menu is open, so the garage has to work out the Paint button
  // again on its next opening and not keep the earlier state.
  CoinWallet::current().setBalance("coins", 1000);
  click("Play");
  step(2);
  EXPECT_EQ(text("CoinsPanelValue"), "1000");
  EXPECT_TRUE(engine->Find("BtnUpgrade")->GetComponent<Button>()->interactable);
}

// Paint bought in an earlier run shows on the menu's turntable and in the garage, as in the level.
TEST_F(GarageTest, PaintBoughtInAnEarlierRunShowsOnTheNextStart) {
  openGarage(1000);
  click("BtnUpgrade");
  InAppManager::ins->pickedColorImage->color = {0.2f, 0.4f, 0.9f, 1};
  InAppManager::ins->color_changer();
  click("BuyColor");
  // The colour costs 200 of the 1000 coins. The assert stops the test here if the purchase failed,
  // since the rest depends on it.
  ASSERT_EQ(CoinWallet::current().balance("coins"), 800);
  load("MainMenu");
  step(2);
  // Searches the turntable's whole tree for a mesh with exactly this colour, as the painted part
  // may sit at any depth. A std::function is used because the visitor has to call itself by name.
  const auto wears = [&](const char* turntable, Color c) {
    bool found = false;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
      if (auto* r = o.GetComponent<MeshRenderer>(); r && r->material && r->material->color == c) found = true;
      for (GameObject* child : o.transform().children()) visit(*child);
    };
    visit(*engine->Find(turntable));
    return found;
  };
  const Color blue{0.2f, 0.4f, 0.9f, 1};
  EXPECT_TRUE(wears("Scooter Turntable", blue)) << "on the menu";
  EXPECT_FALSE(wears("Hatchback Turntable", blue)) << "the others keep their own";
  // Together with the 2 frames above this makes 120, the same wait as in openGarage before Play is
  // clicked.
  step(118);
  click("Play");
  step(2);
  EXPECT_EQ(InAppManager::ins->Obj[0].Vehicle_material->color, blue) << "in the garage";
}

TEST_F(GarageTest, APreviewIsDroppedOnCloseAndABoughtColourStays) {
  InAppManager& garage = openGarage(1000);
  click("BtnUpgrade");
  ASSERT_NE(engine->Find("colorPanel"), nullptr);
  garage.pickedColorImage->color = {0.2f, 0.4f, 0.9f, 1};
  garage.color_changer();
  EXPECT_EQ(garage.shown().Vehicle_material->color, (Color{0.2f, 0.4f, 0.9f, 1}));
  // Read while the preview is on the vehicle: the preview changes the material only, so
  // Vehicle_colour still holds the paint to go back to.
  const Color factory = garage.shown().Vehicle_colour;
  click("ColorBack");
  EXPECT_EQ(garage.shown().Vehicle_material->color, factory);
  EXPECT_EQ(CoinWallet::current().balance("coins"), 1000);

  // The second round buys, so closing must keep the colour this time, and the keys of vehicle 0
  // must hold it.
  click("BtnUpgrade");
  garage.pickedColorImage->color = {0.9f, 0.1f, 0.3f, 1};
  garage.color_changer();
  click("BuyColor");
  EXPECT_EQ(CoinWallet::current().balance("coins"), 800);
  EXPECT_FLOAT_EQ(settings().GetFloat("0color_r"), 0.9f);
  EXPECT_FLOAT_EQ(settings().GetFloat("0color_b"), 0.3f);
  click("ColorBack");
  EXPECT_EQ(garage.shown().Vehicle_material->color, (Color{0.9f, 0.1f, 0.3f, 1}));
}

TEST_F(GarageTest, ThePaintTheVehicleWearsIsNotPaidForAgain) {
  InAppManager& garage = openGarage(1000);
  click("BtnUpgrade");
  garage.pickedColorImage->color = {0.9f, 0.1f, 0.3f, 1};
  garage.color_changer();
  click("BuyColor");
  // The second click finds the vehicle already in this paint and takes nothing, so the balance
  // stays at 800 and does not fall to 600.
  click("BuyColor");
  EXPECT_EQ(CoinWallet::current().balance("coins"), 800);
  click("ColorBack");
  // Closing and reopening the panel must not make the same colour count as new.
  click("BtnUpgrade");
  garage.color_changer();
  click("BuyColor");
  EXPECT_EQ(CoinWallet::current().balance("coins"), 800);
  EXPECT_NE(engine->Find("buysuccess"), nullptr);
}

TEST_F(GarageTest, AColourDearerThanTheBalanceIsRefused) {
  // One coin short of the 200 a colour costs.
  InAppManager& garage = openGarage(199);
  click("BtnUpgrade");
  garage.pickedColorImage->color = {0, 1, 0, 1};
  garage.color_changer();
  click("BuyColor");
  EXPECT_EQ(CoinWallet::current().balance("coins"), 199);
  EXPECT_EQ(boughtColour(settings(), 0), garage.shown().Vehicle_colour);
  EXPECT_NE(engine->Find("WarnPanel"), nullptr);
}

TEST_F(GarageTest, PlayThenAModeStoresTheChoiceAndOpensTheMap) {
  openGarage(0);
  click("BtnUpgrade");
  // Stays a while with the paint panel open before leaving, so the check at the end covers a
  // garage that was really used.
  step(100);
  click("ColorBack");
  click("SelectBtn");
  // The fallback of -1 keeps a key that was never written from passing as vehicle 0.
  EXPECT_EQ(settings().GetInt("CurrentVehicleIndex", -1), 0);
  click("Cofee");
  step();
  EXPECT_EQ(settings().GetString("Mode"), "Cofee");
  EXPECT_EQ(engine->scenes().activeSceneName(), "LevelSelection");
  // Nothing of the showroom comes along: the garage lets go of its camera only while it stays.
  for (GameObject* root : engine->roots()) EXPECT_EQ(root->GetComponentInChildren<CameraController>(), nullptr) << root->name;
}

TEST_F(GarageTest, AListButtonPicksItsVehicleAndItsStats) {
  InAppManager& garage = openGarage(0);
  // Jumps from the first vehicle straight to index 3, so the stats and price have to be refreshed
  // without any arrow step.
  click("Vehicle3");
  EXPECT_EQ(garage.index, 3);
  EXPECT_FLOAT_EQ(garage.ImageUpgradePanelValue[0]->fillAmount, garage.Obj[3].Speed);
  EXPECT_EQ(text("PricePanelValue"), std::to_string(garage.Obj[3].CarPrice));
}

}  // namespace
}  // namespace ct::test
