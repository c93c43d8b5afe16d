/*
 * Plays delivery levels in headless runs of the game and checks the windows shown, the saved
 * progress and the analytics events. The fixture writes a script, runs the game on a data folder
 * private to the test, and reads that folder again through the settings and progress commands or
 * straight from the event file. Those reads come after the game has exited, so they prove what
 * reached the disk and not just what was on screen.
 */
#include <gtest/gtest.h>

#include "e2e/Process.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

class DeliveryLevel : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(data); }

  // Blocks until the game exits. A second call in the same test would overwrite the script but
  // find the data left by the first.
  RunResult play(const std::string& script) {
    writeText(scratch / "level.script", script);
    return runGame({"--headless", "--data-dir", data.string(), "--script", (scratch / "level.script").string(), "--log",
                    (scratch / "log.txt").string()},
                   scratch);
  }
  std::string events() { return slurp(data / "analytics" / "events.jsonl"); }
  std::string settingsListing() { return runGame({"settings", "--data-dir", data.string()}, scratch).out; }

  // Must stay the first of the three: members are initialised in declaration order, and the two
  // paths below are built from it. The directory has to live as long as the fixture, since the
  // listings are read after the run.
  TempDir folder;
  const std::filesystem::path scratch = folder.path();
  const std::filesystem::path data = scratch / "data";
};

// Expects the level scene to have just loaded: the phone is checked after 4 seconds, and the start
// panel a second after the answer. It ends in a newline so that more commands can be appended
// directly.
constexpr const char* kAnswerAndStart = R"(wait 4
expect-active StartPhone
click Answer
wait 1
expect-active StartUpPanel
click Start
expect-inactive StartUpPanel
)";

// Starting from a total of 500, the level pays 600, so the window and the saved TotalScore must
// both show 1100. The wallet starts empty and ends at 600, because the total and the coins are
// kept apart.
TEST_F(DeliveryLevel, FromTheMapThroughALevelToTheStarsAndBack) {
  // The stop at the first crossing costs the autopilot its third star on this route.
  auto run = play(std::string(R"(set TotalScore int 500
set Mode text Cofee
scene LevelSelection
click 1
frames 1
expect-scene Loading
wait 3.1
expect-scene MainScene
)") + kAnswerAndStart + R"(expect-active TimerPanel
expect-text remaining_deliveries 1
expect-text deliveries_text_val /1
drive-to Level0/Route/Crossing0 60
play-level 120
expect-active LevelCompletionPanel
expect-inactive LevelFailWindow
expect-active Star1
expect-active Star2
expect-inactive Star3
expect-text levelUpCoins 600
expect-text totalScoreUp 1100
expect-setting TotalScore 1100
click Next
frames 2
expect-scene LevelSelection
expect-active 1/Star2
expect-inactive 1/Star3
dump 2
)");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The newline right after the clickable mark pins the end of the dump line, so extra text behind
  // it would fail the check.
  EXPECT_NE(run.out.find("2 [active] [clickable]\n"), std::string::npos) << "level 2 is open:\n" << run.out;
  EXPECT_NE(settingsListing().find("wallet:coins\t600\n"), std::string::npos) << settingsListing();
  auto progress = runGame({"progress", "--data-dir", data.string()}, scratch);
  // Level 1 is the first entry: 2 stars here, matching Star1 and Star2 in the window. In the
  // levels list below, the second 1 is the newly opened level 2.
  EXPECT_NE(progress.out.find("Cofee_Free.dat: stars=[2,0,"), std::string::npos) << progress.out;
  EXPECT_NE(progress.out.find("levels=[1,1,0,"), std::string::npos) << progress.out;
  const std::string log = events();
  // Map levels count from 1 but the event names count from 0, so button 1 is logged as Level0.
  EXPECT_NE(log.find(R"("name":"level_success","params":{"level_name":"Level0"})"), std::string::npos) << log;
}

TEST_F(DeliveryLevel, ATimeOutShowsTheFailWindowAndPaysNothing) {
  // The script drives nowhere and lets 60 seconds pass. With nothing paid, the total stays at the
  // 300 set at the start.
  auto run = play(std::string("set TotalScore int 300\nset Mode text Cofee\nset CurrentLevel int 1\nscene MainScene\n") +
                  kAnswerAndStart + R"(wait 60
expect-active LevelFailWindow
expect-inactive TimerPanel
expect-text levelFailScore 0
expect-text totalScoreFail 300
expect-inactive LevelCompletionPanel
click Home
frames 2
expect-scene MainMenu
)");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(settingsListing().find("wallet:coins\t0\n"), std::string::npos);
  EXPECT_NE(events().find(R"("name":"level_fail","params":{"level_name":"Level0"})"), std::string::npos) << events();
}

TEST_F(DeliveryLevel, FreeRideShowsNoClockAndPaysThreeStars) {
  auto run = play(std::string("set Mode text Free\nset CurrentLevel int 2\nset CurrentVehicleIndex int 2\nscene MainScene\n") +
                  kAnswerAndStart + R"(expect-inactive TimerPanel
play-level 300
expect-active Star3
expect-text levelUpCoins 1000
)");
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// Level 1 is logged as Level0 in the Cofee mode but as Level25 here, so the event name depends on
// the mode as well as the level number.
TEST_F(DeliveryLevel, StuntLevelOneIsRecordTwentyFive) {
  auto run = play(std::string("set Mode text Stunt\nset CurrentLevel int 1\nscene MainScene\n") + kAnswerAndStart +
                  R"(expect-active Level25/Level_Object/Ramp
play-level 300
expect-active LevelCompletionPanel
)");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(events().find(R"("level_name":"Level25")"), std::string::npos) << events();
}

// Covers the script command itself: without an end window it must stop the run with exit code 1,
// or the other tests could pass on a level that never finished.
TEST_F(DeliveryLevel, PlayLevelFailsWhenNeitherWindowComesInTime) {
  auto run = play("set Mode text Cofee\nset CurrentLevel int 1\nscene MainScene\nplay-level 2\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("expected the completion or fail window within 2 seconds, got neither"), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace ct::test

namespace ct::test {
namespace {

// Return does three jobs in turn: it answers the phone, presses Start and, on the completion
// window, goes on to the map. Escape pauses and P resumes, and play-level can only finish if the
// level really runs again after that.
TEST_F(DeliveryLevel, TheKeyboardAloneAnswersStartsPausesAndGoesOn) {
  auto run = play(R"(set Mode text Cofee
scene LevelSelection
click 1
wait 3.2
expect-scene MainScene
wait 4
key return
wait 1
expect-active StartUpPanel
key return
frames 2
expect-inactive StartUpPanel
key escape
frames 2
expect-active LevelPausePanel
key p
frames 2
expect-inactive LevelPausePanel
play-level 120
expect-active LevelCompletionPanel
key return
frames 3
expect-scene LevelSelection
)");
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace ct::test
