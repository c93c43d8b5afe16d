#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "e2e/Process.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

class BikeGame : public ::testing::Test {
 protected:
  RunResult play(const std::string& script, const std::string& name = "bike") {
    writeText(scratch / (name + ".script"), script);
    return runGame({"--headless", "--offline", "--seed", "3", "--data-dir", data().string(), "--script",
                    (scratch / (name + ".script")).string(), "--log", (scratch / (name + ".log")).string()},
                   scratch);
  }
  RunResult progress() { return runGame({"progress", "--data-dir", data().string()}, scratch); }
  std::filesystem::path data() const { return scratch / "data"; }
  // The text shown on the first dump line of `object`.
  static std::string textOf(const std::string& out, const std::string& object) {
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("(^|\n) *" + object + R"( \[active\] text="([^"]*)\")"))) return "?";
    return m[2];
  }

  TempDir folder;
  const std::filesystem::path scratch = folder.path();
};

// From the first screen: the door, the model shop, the map in "Parking", level 1, the ride
// to the spot, the payment by the seconds left, and "next" back on the map.
TEST_F(BikeGame, FromTheMainMenuToAWonParkingLevelAndBackOnTheMap) {
  auto run = play(R"(await-network
frames 2
wait 2.5
expect-scene MainMenu
click BikeDeliveries
frames 3
expect-scene BikeDeliveries
click play
frames 3
expect-scene InAppPurchase
click Select
frames 3
expect-scene LevelSelection
expect-setting Mode Parking
expect-setting PlayerCar Motorbike1
click 1
frames 3
expect-scene Loading
wait 3.5
expect-scene BikeParking
expect-active okCanvas
click OkCanvas
play-level 40
dump Canvas/TimerPanel/timer
expect-active success
dump Canvas/success/levelScore
click next
frames 3
expect-scene LevelSelection
)");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  const int left = std::stoi(textOf(run.out, "timer"));
  const int paid = left >= 50 ? 500 : left >= 40 ? 400 : left >= 30 ? 300 : left >= 20 ? 200 : 100;
  EXPECT_EQ(textOf(run.out, "levelScore"), std::to_string(paid)) << run.out;
  auto files = progress();
  ASSERT_EQ(files.exitCode, 0) << files.err;
  EXPECT_NE(files.out.find("Parking.dat"), std::string::npos) << files.out;
  EXPECT_NE(files.out.find("stars=[3,0,0,"), std::string::npos) << "level 1 with 3 stars:\n" << files.out;
  EXPECT_NE(files.out.find("levels=[1,1,0,"), std::string::npos) << "level 2 unlocked:\n" << files.out;
}

TEST_F(BikeGame, TheCountDownRunningOutShowsTheFailWindowAndPaysNothing) {
  auto run = play(R"(set CurrentLevel int 1
set PlayerCar text Motorbike1
scene BikeParking
click OkCanvas
wait 44
expect-inactive fail
wait 2.5
expect-active fail
expect-inactive success
expect-text Canvas/TimerPanel/timer 0
expect-wallet currency 0
)");
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

// The whole level from the keyboard: Enter answers the window that is up (the intro, then
// "Retry" on the fail window), Escape pauses and resumes, the pause window up at once.
TEST_F(BikeGame, TheParkingLevelPlaysFromTheKeyboard) {
  auto run = play(R"(set CurrentLevel int 1
set PlayerCar text Motorbike1
scene BikeParking
expect-active okCanvas
key Return
expect-inactive okCanvas
key Escape
expect-active pause
key Escape
expect-inactive pause
wait 47
expect-active fail
key Return
frames 10
expect-scene BikeParking
expect-active okCanvas
expect-inactive fail
)");
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

// Bought in the model shop with cash, owned in both shops and after a restart.
TEST_F(BikeGame, ABikeBoughtWithCashIsKeptAcrossARestart) {
  auto buy = play(R"(scene InAppPurchase
wallet currency 9000
click Next
frames 2
expect-text Buy/price 4000
click Buy
click BuyNow
frames 2
expect-wallet currency 5000
expect-setting Motorbike2 1
expect-active Select
click Next
frames 2
click Buy
click BuyNow
frames 2
expect-active NotEnoughMoney
expect-wallet currency 5000
)",
                  "buy");
  ASSERT_EQ(buy.exitCode, 0) << buy.err;
  auto later = play(R"(scene InApp
click Next
frames 2
expect-active PlayLevel
expect-inactive ItemShow
expect-wallet currency 5000
click PlayLevel
frames 3
expect-scene MadLevel
hold Vertical 1
wait 2
expect-moving Motorbike2
click HomeButton
frames 3
expect-scene BikeShowroom
)",
                    "later");
  EXPECT_EQ(later.exitCode, 0) << later.err;
}

// The autopilot parks in every level within its count-down.
TEST_F(BikeGame, EveryLevelCanBeParkedInTime) {
  const int seconds[] = {45, 90, 90, 120, 75, 105, 135, 90, 90, 75, 135, 105, 105,
                         135, 105, 105, 102, 135, 120, 105, 135, 120, 105, 120, 120};
  for (int level = 1; level <= 25; ++level) {
    std::filesystem::remove_all(data());
    auto run = play("set CurrentLevel int " + std::to_string(level) + "\nset PlayerCar text Motorbike1\nscene BikeParking\nplay-level " +
                        std::to_string(seconds[level - 1]) + "\nexpect-active Canvas/success\nexpect-inactive Canvas/fail\n",
                    "level" + std::to_string(level));
    EXPECT_EQ(run.exitCode, 0) << "level " << level << ": " << run.err;
  }
}

}  // namespace
}  // namespace ct::test
