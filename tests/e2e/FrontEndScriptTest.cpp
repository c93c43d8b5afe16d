/*
 * Walks a new player through the garage, the paint panel, the mode choice and the wardrobe by
 * script, checking coins and saved choices. Each test has its own temporary folder, so it begins
 * without settings. Two of them list the saved settings in a second process once the game has
 * ended, which shows that the choices outlive the run.
 */
#include <gtest/gtest.h>

#include "e2e/Process.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

// From the first screen to the level, by clicks, as a new player goes.
TEST(FrontEndScript, MenuGaragePaintModeAndLevel) {
  TempDir folder;
  const auto scratch = folder.path();
  // The coin amounts sit on the price limits. The first car takes exactly 500, leaving 0, and 499
  // is then too little for the next one, so the balance stays put. The first paint drag is dropped
  // with ColorBack and costs nothing; only the second is bought, for 200, which leaves 299.
  writeText(scratch / "road.script", R"(await-network
frames 2
expect-scene MainMenu
wait 1
click Agree
expect-text menu_coins 0
wallet coins 500
click Play
frames 2
click NextCar
expect-text ButtonText Unlock
click SelectBtn
expect-wallet coins 0
expect-setting CarPurchase1 1
expect-text ButtonText Play
wallet coins 499
frames 1
click NextCar
click SelectBtn
expect-text WarnText You don't have enough coins
expect-wallet coins 499
click WarnPanel/Ok
click PreviouCar
click BtnUpgrade
wait 1.6
drag ColorWheel 150 -80 12
click ColorBack
click BtnUpgrade
drag ColorWheel 150 -80 12
click BuyColor
expect-wallet coins 299
click ColorBack
click SelectBtn
expect-setting CurrentVehicleIndex 1
click Cofee
frames 2
expect-scene LevelSelection
expect-setting Mode Cofee
click 1
frames 1
expect-scene Loading
wait 3.1
expect-scene MainScene
)");
  auto run = runGame({"--headless", "--data-dir", (scratch / "data").string(), "--script",
                      (scratch / "road.script").string(), "--log", (scratch / "log.txt").string(), "--offline"},
                     scratch);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto settings = runGame({"settings", "--data-dir", (scratch / "data").string()}, scratch);
  // The bought colour is not white: the wheel was turned before buying.
  auto white = [&](const char* key) { return settings.out.find(std::string(key) + "\tfloat\t1\n") != std::string::npos; };
  // The leading 1 in the keys is the index of the car bought above. White means all three channels
  // at 1, so a single channel that differs is enough to pass.
  EXPECT_FALSE(white("1color_r") && white("1color_g") && white("1color_b")) << settings.out;
  EXPECT_NE(settings.out.find("CurrentVehicleIndex\tint\t1\n"), std::string::npos);
  EXPECT_NE(settings.out.find("wallet:coins\t299\n"), std::string::npos);
}

// The wardrobe opens with the items of the category its label names, not an empty row.
TEST(FrontEndScript, WardrobeOpensOnItsFirstCategory) {
  TempDir folder;
  const auto scratch = folder.path();
  // Picking the second item before switching to Trousers checks that the new category fills its
  // row from slot 0 again, whatever was chosen in the one before.
  writeText(scratch / "w.script", R"(await-network
frames 2
wait 1
click Wardrobe
frames 2
expect-scene Customization
expect-text PanelText Shirts
expect-active InnerButtonsPanel/0
expect-text InnerButtonsPanel/0/Name Red tee
click InnerButtonsPanel/1
click Trousers
expect-text PanelText Trousers
expect-active InnerButtonsPanel/0
)");
  auto run = runGame({"--headless", "--data-dir", (scratch / "data").string(), "--script",
                      (scratch / "w.script").string(), "--log", (scratch / "log.txt").string(), "--offline"},
                     scratch);
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(FrontEndScript, WardrobeAndBack) {
  TempDir folder;
  const auto scratch = folder.path();
  // The wallet is filled to show that a free item leaves it alone: the total reads Free and the
  // 1000 coins are still there after Buy. Slot 2 under Hats must come back as the value 2 in
  // ItemId3.
  writeText(scratch / "w.script", R"(wallet coins 1000
await-network
frames 2
wait 1
click Wardrobe
frames 2
expect-scene Customization
expect-wallet coins 1000
click Hats
click InnerButtonsPanel/2
click Ok
expect-text totalprice Free
click Buy
expect-setting ItemId3 2
expect-wallet coins 1000
click Back
frames 2
expect-scene MainMenu
)");
  auto run = runGame({"--headless", "--data-dir", (scratch / "data").string(), "--script",
                      (scratch / "w.script").string(), "--offline"},
                     scratch);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Only the garage's mode buttons choose a mode: a first run that never reached them has none.
  auto settings = runGame({"settings", "--data-dir", (scratch / "data").string()}, scratch);
  // The newline before and the tab after the key make this match the whole name, so a longer key
  // containing the word Mode does not count.
  EXPECT_EQ(settings.out.find("\nMode\t"), std::string::npos) << settings.out;
  // Also proves that the listing has content, without which the check for a missing Mode would
  // mean nothing.
  EXPECT_NE(settings.out.find("\nFirstTimeCustomization\tint\t1\n"), std::string::npos) << settings.out;
}

}  // namespace
}  // namespace ct::test
