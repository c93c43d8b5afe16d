/*
 * Plays delivery levels on a rig built in code, from the briefing through checkpoints and
 * customers to the result window. build() saves the mode, level and vehicle, makes the rig and
 * runs one frame; after that the tests press buttons by name, hand contacts to the checker and
 * step the engine. A plain step() is a quarter of a second, so step(4) takes one second off a
 * running clock, and most expected times follow from that. The rig is built on the engine, so a
 * test that calls start() again drops the rig first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/progress/CoinWallet.h"
#include "game/gameplay/LevelRig.h"
#include "runtime/Log.h"
#include "runtime/SavedSettings.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class LevelController : public EngineFixture {
 protected:
  // Each inner list of times is one level record and each number in it the seconds of one
  // delivery: {{40, 30, 20}} is one level with three deliveries. The settings are written before
  // the rig exists, because the level and vehicle they name are already open when build() returns.
  LevelRig& build(const std::string& mode, const std::vector<std::vector<float>>& times, int vehicle = 0,
                  int checkpoints = 2, int level = 1) {
    engine().settings().SetString("Mode", mode);
    engine().settings().SetInt("CurrentLevel", level);
    engine().settings().SetInt("CurrentVehicleIndex", vehicle);
    rig = std::make_unique<LevelRig>(engine(), times, checkpoints);
    step();
    return *rig;
  }
  GameManager& gm() { return *rig->gm; }
  void press(std::string_view name) { gm().Panel_Buttons(name); }
  static bool shown(GameObject* o) { return o && o->activeInHierarchy(); }
  // Reaches the current stop and runs the cut-scene to its end.
  void deliver(std::size_t stop) {
    rig->checker().OnTriggerStay(*rig->stops[stop]);
    step(9);  // the 2 seconds before the cut-scene, and the walker's first frame
    GameObject* walker = gm().cutscenechar_clone.get();
    // An ASSERT in a helper returns from the helper alone. Without a walker the calling test runs
    // on, and its own checks on the panels have to catch it.
    ASSERT_NE(walker, nullptr);
    // The walker is not left to find its stopping place: a marker with the tag it reacts to is
    // handed to it, so the time to the hand-off does not depend on the length of its path.
    GameObject& marker = engine().CreateObject("Stop");
    marker.tag = "pizamanstop";
    walker->GetComponent<boymovement>()->OnTriggerEnter(marker);
    // The hand-off at 0.5 s, the report 1 s later: up to the frame it comes.
    for (int frame = 0; frame < 8 && !shown(gm().Instruction_panel) && !shown(gm().LevelCompletionPanel); ++frame)
      step();
  }

  std::unique_ptr<LevelRig> rig;
};

// One level followed step by step. The first delivery is spelled out here instead of using
// deliver(), so that each stage of the cut-scene can be checked on its own frame; the other two go
// through the helper.
TEST_F(LevelController, ThreeDeliveriesFromTheBriefingToTheStars) {
  engine().settings().SetInt("TotalScore", 500);
  build("Cofee", {{40, 30, 20}});
  EXPECT_EQ(gm().customer_text_val->text, "Order 0");
  EXPECT_EQ(gm().owner_reply_val->text, "Reply 0");
  EXPECT_FALSE(shown(gm().PauseBtn));
  EXPECT_FALSE(shown(gm().TimerPanel));
  EXPECT_FALSE(shown(rig->vehicle().player_vehicle));
  EXPECT_EQ(gm().Maincamera->transform().position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(gm().time, 40);
  step(4);
  EXPECT_EQ(gm().time, 40) << "the clock stands still in the briefing";

  press("Start");
  EXPECT_EQ(gm().remaining_deliveries->text, "3");
  EXPECT_EQ(gm().deliveries_text_val->text, "/3");
  EXPECT_TRUE(shown(gm().TimerPanel));
  EXPECT_TRUE(shown(gm().PauseBtn));
  EXPECT_FALSE(shown(gm().StartUpPanel));
  EXPECT_TRUE(shown(gm().canvasBikeControl));
  EXPECT_FALSE(shown(gm().canvasVehicleControl));
  EXPECT_TRUE(shown(rig->vehicle().player_vehicle));
  EXPECT_EQ(rig->vehicle().player_vehicle->transform().position(), (Vec3{5, 0, 5}));
  EXPECT_TRUE(rig->vehicle().bikeController->enabled());
  EXPECT_TRUE(rig->vehicle().aiDriver->enabled());
  EXPECT_TRUE(gm().bikeCamera->enabled());
  EXPECT_EQ(gm().bikeCamera->target.get(), rig->vehicle().player_vehicle);
  EXPECT_EQ(gm().bikeCamera->distance, 4);
  EXPECT_EQ(gm().bikeCamera->height, 2);
  EXPECT_EQ(gm().bikeCamera->Angle, 10);
  // The seconds of all deliveries together, 40 + 30 + 20 = 90. The star rating at the end measures
  // the time left against this sum, not against the last delivery.
  EXPECT_EQ(gm().totaltimetemp, 90);
  EXPECT_EQ(gm().arrowtarget, (Vec3{0, 0, 10})) << "the first checkpoint";
  step(4);
  EXPECT_EQ(gm().StartCharacter.get(), nullptr);
  EXPECT_EQ(gm().time, 39);
  EXPECT_EQ(gm().displaySeconds->GetComponent<Text>()->text, ":39");
  EXPECT_EQ(gm().displayMinutes->GetComponent<Text>()->text, "00");

  // The checkpoint still exists until the frame ends, so it can be touched twice. Counting both
  // contacts would pass over the second checkpoint; the arrow must point at z = 20, the next one,
  // and not yet at the customer.
  GameObject* first = gm().Levels[0].Cheeckpoints[0].get();
  rig->checker().OnTriggerEnter(*first);
  rig->checker().OnTriggerEnter(*first);  // a second contact in the same frame
  EXPECT_EQ(gm().no_of_checkpoints, 2);
  EXPECT_EQ(gm().arrowtarget, (Vec3{0, 0, 20}));
  step();
  EXPECT_EQ(gm().Levels[0].Cheeckpoints[0].get(), nullptr) << "a reached checkpoint is gone";
  rig->checker().OnTriggerEnter(*gm().Levels[0].Cheeckpoints[1].get());
  EXPECT_EQ(gm().arrowtarget, (Vec3{4, 0, 50})) << "then the first customer";

  // A stay contact repeats for as long as the vehicle stands in the stop, so it is sent twice
  // here; ok_deliveries further down must still be 1.
  rig->checker().OnTriggerStay(*rig->stops[0]);
  rig->checker().OnTriggerStay(*rig->stops[0]);
  EXPECT_FALSE(gm().istimeActivate);
  EXPECT_TRUE(rig->kit->frozen);
  EXPECT_TRUE(rig->kit->zeroed);
  EXPECT_FALSE(shown(gm().canvasBikeControl));
  EXPECT_TRUE(shown(gm().finish_sound));
  const float stopped = gm().time;
  // 7 steps are 1.75 s, still short of the 2 seconds; the eighth step completes them and the
  // walker appears.
  step(7);
  EXPECT_EQ(gm().cutscenechar_clone.get(), nullptr) << "the cut-scene waits 2 seconds";
  step();
  GameObject* walker = gm().cutscenechar_clone.get();
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(&walker->transform().parent()->gameObject(), gm().Levels[0].player_drop_point[0]);
  EXPECT_FALSE(shown(gm().Maincamera));
  EXPECT_FALSE(gm().bikeCamera->enabled());
  EXPECT_FALSE(rig->kit->inputActive);
  EXPECT_FALSE(shown(rig->vehicle().player_vehicle_character));
  EXPECT_FALSE(shown(gm().PauseBtn));
  EXPECT_EQ(gm().ok_deliveries, 1);
  EXPECT_TRUE(shown(gm().Levels[0].pizza_droppoint[1]));
  EXPECT_EQ(gm().arrowtarget, (Vec3{4, 0, 100})) << "the arrow leads on to the next customer";

  step();
  // The position is taken one frame after the walker was made, when it is already walking. Two
  // steps are 0.5 s, and 0.5 s at 4 units a second is 2 units.
  const Vec3 from = walker->transform().position();
  step(2);
  EXPECT_NEAR((walker->transform().position() - from).length(), 2.0f, 1e-3f) << "4 units a second";
  EXPECT_EQ(walker->GetComponent<Animator>()->currentState(), "walk");
  GameObject& marker = engine().CreateObject("Stop");
  marker.tag = "pizamanstop";
  walker->GetComponent<boymovement>()->OnTriggerEnter(marker);
  // The hand-off comes 0.5 s after the marker, two steps; the third lets the animators take up
  // their new states. With the steps that follow, the report 1 s later falls within this test's
  // count.
  step(3);
  EXPECT_EQ(walker->GetComponent<Animator>()->currentState(), "handoff");
  EXPECT_EQ(gm().time, stopped) << "no clock in the cut-scene";
  GameObject* customer = &gm().Levels[0].pizza_droppoint[0]->transform().GetChild(0).gameObject();
  EXPECT_EQ(customer->GetComponent<Animator>()->currentState(), "receive");
  step(2);
  EXPECT_TRUE(rig->gm->female_thankyou->GetComponent<AudioSource>()->isPlaying());
  step(2);
  EXPECT_TRUE(shown(gm().Instruction_panel));
  EXPECT_EQ(gm().Instruction_panel_val->text, "Great Job Buddy! Now deliver pizza to next Customer.");
  EXPECT_EQ(gm().remaining_deliveries->text, "2");
  EXPECT_EQ(gm().deliveries_text_val->text, "/3");
  EXPECT_TRUE(shown(gm().Maincamera));
  EXPECT_TRUE(gm().bikeCamera->enabled());
  EXPECT_TRUE(rig->kit->inputActive);
  EXPECT_FALSE(rig->kit->frozen);
  EXPECT_TRUE(shown(gm().canvasBikeControl));
  EXPECT_TRUE(gm().istimeActivate) << "free to ride, the next delivery's clock runs";
  // The report arrives somewhere inside the last two steps and the clock starts at once, so up to
  // half a second of the 30 may be gone. deliver() stops on the very frame of the report, which is
  // why the later checks can ask for the exact number.
  EXPECT_GT(gm().time, 29.5f) << "each delivery starts with its own time";
  EXPECT_LE(gm().time, 30);
  step();
  EXPECT_EQ(gm().cutscenechar_clone.get(), nullptr);
  EXPECT_TRUE(gm().Levels[0].pizza_droppoint[0]->transform().childCount() == 0) << "the served customer leaves";

  press("Ok");
  EXPECT_FALSE(shown(gm().Instruction_panel));
  EXPECT_TRUE(gm().istimeActivate);
  step(4);
  deliver(1);
  EXPECT_EQ(gm().remaining_deliveries->text, "1");
  EXPECT_EQ(gm().time, 20);
  press("Ok");
  step(4);
  deliver(2);

  EXPECT_TRUE(shown(gm().LevelCompletionPanel));
  EXPECT_TRUE(gm().isLevelCompleted);
  EXPECT_EQ(rig->kit->mutes, 1);
  // 90 s in all, about 4.5 s used: over 70 % left.
  EXPECT_EQ(gm().stars, 3);
  // Three stars pay 1000 coins. TotalScore had 500 before and ends at 1500, while the wallet
  // started empty and holds just the 1000: the two are kept apart and both are paid.
  EXPECT_EQ(gm().levelUpCoins->text, "1000");
  EXPECT_EQ(gm().totalScoreUp->text, "1500");
  EXPECT_EQ(engine().settings().GetInt("TotalScore"), 1500);
  EXPECT_EQ(CoinWallet::current().balance("coins"), 1000);
  for (auto* star : gm().uistars) EXPECT_TRUE(shown(star));
  EXPECT_FALSE(shown(gm().gameplay_sound));
}

// One row of the rating table: the share of time left in percent, and the stars and coins it must
// give.
struct Rating {
  float percent;
  int stars;
  int coins;
};

class StarRating : public LevelController, public ::testing::WithParamInterface<Rating> {};

TEST_P(StarRating, ByTheShareOfTimeLeft) {
  engine().settings().SetInt("TotalScore", 500);
  // The wallet starts at 50 and the score at 500, so a payment that mixed up the two balances, or
  // replaced one instead of adding to it, would show in the sums.
  CoinWallet::current().setBalance("coins", 50);
  build("Cofee", {{100}});
  // With 100 seconds in all, the seconds left are also the percentage, so the table's value can be
  // put straight into totaltime. The result is then worked out without a ride.
  gm().totaltimetemp = 100;
  gm().totaltime = GetParam().percent;
  gm().afterofferpanel();
  EXPECT_EQ(gm().stars, GetParam().stars);
  EXPECT_EQ(gm().levelUpCoins->text, std::to_string(GetParam().coins));
  EXPECT_EQ(gm().totalScoreUp->text, std::to_string(500 + GetParam().coins));
  EXPECT_EQ(engine().settings().GetInt("TotalScore"), 500 + GetParam().coins);
  EXPECT_EQ(CoinWallet::current().balance("coins"), 50 + GetParam().coins);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(shown(gm().uistars[static_cast<std::size_t>(i)]), i < GetParam().stars) << i;
}

// The limits belong to the lower rating: exactly 50 percent still gives one star and 50.5 gives
// two, exactly 70 gives two and 70.5 gives three.
INSTANTIATE_TEST_SUITE_P(Table, StarRating,
                         ::testing::Values(Rating{0, 1, 400}, Rating{50, 1, 400}, Rating{50.5f, 2, 600},
                                           Rating{70, 2, 600}, Rating{70.5f, 3, 1000}, Rating{100, 3, 1000}));

struct ClockText {
  float seconds;
  const char* sec;
  const char* min;
};

class ClockTexts : public LevelController, public ::testing::WithParamInterface<ClockText> {};

// The seconds text carries the colon and both parts are padded to two digits. Fractions are cut
// off: 75.4 s is one minute and 15 seconds, shown as "01" and ":15", and 0.5 s already shows
// ":00".
TEST_P(ClockTexts, ShowWholeMinutesAndSeconds) {
  build("Cofee", {{100}});
  gm().istimeActivate = true;
  gm().time = GetParam().seconds;
  // With no time passing, the updater writes the texts without taking anything off the value under
  // test.
  engine().time().deltaTime = 0;
  gm().time_updater();
  EXPECT_EQ(gm().displaySeconds->GetComponent<Text>()->text, GetParam().sec);
  EXPECT_EQ(gm().displayMinutes->GetComponent<Text>()->text, GetParam().min);
}

INSTANTIATE_TEST_SUITE_P(Table, ClockTexts,
                         ::testing::Values(ClockText{75.4f, ":15", "01"}, ClockText{65, ":05", "01"},
                                           ClockText{725, ":05", "12"}, ClockText{9, ":09", "00"},
                                           ClockText{10, ":10", "00"}, ClockText{59, ":59", "00"},
                                           ClockText{540, ":00", "09"}, ClockText{600, ":00", "10"},
                                           ClockText{0.5f, ":00", "00"}));

TEST_F(LevelController, ATimeOutFailsOnceAndPaysNothing) {
  engine().settings().SetInt("TotalScore", 700);
  // Vehicle 1 is the car, so the car's camera and controls must come up. The first delivery has 2
  // seconds, which last 8 steps: after 7 there is 0.25 s left and the level still runs.
  build("Cofee", {{2, 5}}, 1);
  press("Start");
  EXPECT_TRUE(gm().carCamera->enabled());
  EXPECT_TRUE(shown(gm().canvasVehicleControl));
  step(7);
  EXPECT_FALSE(shown(gm().LevelFailWindow));
  step();  // 2 s: nothing left
  EXPECT_TRUE(shown(gm().LevelFailWindow));
  EXPECT_EQ(engine().time().timeScale, 0);
  EXPECT_FALSE(shown(gm().TimerPanel));
  // Nothing under the fail window answers: no pause over it, no controls, no warning.
  EXPECT_FALSE(shown(gm().PauseBtn));
  EXPECT_FALSE(shown(gm().canvasVehicleControl));
  EXPECT_FALSE(shown(gm().Time_short_panel));
  EXPECT_EQ(gm().levelFailScore->text, "0");
  EXPECT_EQ(gm().totalScoreFail->text, "700");
  EXPECT_TRUE(shown(gm().fail_sound));
  EXPECT_EQ(rig->kit->mutes, 1);
  // Another 40 frames with the fail window open: the empty clock is met again on later frames and
  // must not fail the level, or mute the vehicle, a second time.
  step(40);
  EXPECT_EQ(rig->kit->mutes, 1) << "one time-out fails the level once";
  EXPECT_EQ(CoinWallet::current().balance("coins"), 0);
  EXPECT_EQ(engine().settings().GetInt("TotalScore"), 700);
}

class NoTimeOnTheClock : public LevelController, public ::testing::WithParamInterface<const char*> {};

// A delivery with zero seconds counts as run out even before Start is pressed, and also in "Free"
// and "Time Trial", whose clock does not run. A record without time is therefore lost at once in
// these modes.
TEST_P(NoTimeOnTheClock, FailsOnTheFirstFrameInEveryMode) {
  build(GetParam(), {{0}});
  EXPECT_TRUE(shown(gm().LevelFailWindow));
  EXPECT_TRUE(shown(gm().StartUpPanel)) << "before Start";
}

INSTANTIATE_TEST_SUITE_P(Modes, NoTimeOnTheClock, ::testing::Values("Free", "Cofee", "Stunt", "Time Trial"));

class UntimedModes : public LevelController, public ::testing::WithParamInterface<const char*> {};

// 200 steps are 50 s, five times the 10 s of the delivery, and the clock must still read 10. As no
// time is used, the full share is left and the rating is three stars.
TEST_P(UntimedModes, NeverRunTheClockNorWarnAndPayThreeStars) {
  build(GetParam(), {{10}});
  press("Start");
  EXPECT_FALSE(shown(gm().TimerPanel));
  step(200);
  EXPECT_EQ(gm().time, 10);
  EXPECT_FALSE(shown(gm().LevelFailWindow));
  EXPECT_FALSE(shown(gm().Time_short_panel));
  deliver(0);
  EXPECT_TRUE(shown(gm().LevelCompletionPanel));
  EXPECT_EQ(gm().stars, 3);
  EXPECT_EQ(gm().levelUpCoins->text, "1000");
}

INSTANTIATE_TEST_SUITE_P(Modes, UntimedModes, ::testing::Values("Free", "Time Trial", ""));

TEST_F(LevelController, TheLowTimeWarningShowsOnceAtThirtyFivePercent) {
  build("Cofee", {{20}});
  press("Start");
  step(51);  // 7.25 s left of 20: 36.25 %
  EXPECT_FALSE(shown(gm().Time_short_panel));
  step();  // 7 s: 35 %
  EXPECT_TRUE(shown(gm().Time_short_panel));
  // The warning is put away by hand and the level runs one more second, down to 6 s or 30 percent.
  // That is still under the limit, so a warning tied to the limit alone would open again.
  gm().Time_short_panel->SetActive(false);
  step(4);
  EXPECT_FALSE(shown(gm().Time_short_panel)) << "at most once per level";
}

TEST_F(LevelController, UnknownAndInertButtonsChangeNothing) {
  build("Cofee", {{30}});
  press("Start");
  step(3);
  const float time = gm().time;
  // Button names are matched with their case: "start" and "OK" do nothing although "Start" and
  // "Ok" do. No frame runs between the presses, so the clock must keep exactly the same value.
  for (const char* name : {"Steering", "UiButton", "Tilt", "start", "OK", "Unknown", ""}) {
    press(name);
    EXPECT_EQ(gm().time, time) << name;
    EXPECT_TRUE(gm().istimeActivate) << name;
    EXPECT_FALSE(shown(gm().LevelPausePanel)) << name;
    EXPECT_EQ(engine().time().timeScale, 1) << name;
    EXPECT_FALSE(gm().isengine) << name;
    EXPECT_EQ(engine().scenes().activeSceneName(), "") << name;
  }
}

TEST_F(LevelController, PauseStopsTimeAndSoundUntilResume) {
  build("Cofee", {{30}});
  press("Start");
  press("Pause");
  EXPECT_TRUE(shown(gm().LevelPausePanel));
  EXPECT_EQ(engine().time().timeScale, 0);
  EXPECT_EQ(engine().audio().volume, 0);
  // 10 steps would take 2.5 s off a running clock; with the time scale at 0 the 30 seconds stay
  // whole.
  step(10);
  EXPECT_EQ(gm().time, 30);
  press("Resume");
  EXPECT_FALSE(shown(gm().LevelPausePanel));
  EXPECT_EQ(engine().time().timeScale, 1);
  EXPECT_EQ(engine().audio().volume, 1);
  press("Engine");
  EXPECT_TRUE(gm().isengine);
}

TEST_F(LevelController, RespawnAlwaysGoesBackToTheFirstDeliverysTime) {
  build("Cofee", {{40, 25}});
  press("Start");
  step(4);
  deliver(0);
  press("Ok");
  EXPECT_EQ(gm().time, 25);
  step(4);
  // The second delivery is running with 24 of its 25 seconds left, yet Respawn sets 40, the time
  // of the first delivery.
  press("Respawn");
  EXPECT_EQ(gm().time, 40);
}

TEST_F(LevelController, StuntLevelOneOpensRecordTwentyFive) {
  // 26 records make index 25 the last one: stunt level 1 opens it, and with fewer records it would
  // fall back to the first.
  build("Stunt", std::vector<std::vector<float>>(26, {30}));
  EXPECT_EQ(gm().levelindex, 25);
  EXPECT_EQ(gm().levelName(), "Level25");
  EXPECT_EQ(gm().customer_text_val->text, "Order 25");
}

TEST_F(LevelController, ASavedChoiceNamingNoRecordPlaysTheFirst) {
  // The capture starts before build(), because the level and the vehicle are chosen, and the
  // messages written, in there.
  LogCapture log;
  build("Stunt", {{30}}, 7);
  EXPECT_EQ(gm().levelindex, 0);
  EXPECT_EQ(gm().SelectedCarNo, 0);
  EXPECT_TRUE(log.contains("Level record 25 does not exist; playing level 1")) << "no stunt record at all";
  EXPECT_TRUE(log.contains("Vehicle record 7 does not exist; driving vehicle 0"));
  press("Start");
  EXPECT_TRUE(shown(gm().Player[0].player_vehicle));
}

// One saved choice and what must come of it: the index of the record that opens, and whether the
// log says the number was replaced.
struct ModeLevel {
  const char* mode;
  int level;
  int record;
  bool logged;
};

class LevelsOfAMode : public LevelController, public ::testing::WithParamInterface<ModeLevel> {};

// "Stunt" plays records 25 to 34, the other modes 0 to 24: a number outside them opens the
// mode's first level, never another mode's.
TEST_P(LevelsOfAMode, ANumberOutsideTheModeOpensItsFirstLevel) {
  const ModeLevel c = GetParam();
  LogCapture log;
  // 35 records, 0 to 34, so that the numbers in the table fail by the mode's range and not by a
  // missing record. Stunt level 10 opens 24 + 10 = 34 and level 11 goes back to 25; "Cofee" level
  // 25 opens 24 and level 26 goes back to 0.
  build(c.mode, std::vector<std::vector<float>>(35, {30}), 0, 2, c.level);
  EXPECT_EQ(gm().levelindex, c.record);
  const std::string line = "Level " + std::to_string(c.level) + " is not a level of mode \"" + c.mode +
                           "\"; playing its first level";
  EXPECT_EQ(log.contains(line), c.logged) << line;
}

INSTANTIATE_TEST_SUITE_P(Table, LevelsOfAMode,
                         ::testing::Values(ModeLevel{"Stunt", 0, 25, true}, ModeLevel{"Stunt", 11, 25, true},
                                           ModeLevel{"Stunt", 10, 34, false}, ModeLevel{"Cofee", 26, 0, true},
                                           ModeLevel{"Cofee", 25, 24, false}, ModeLevel{"Free", 35, 0, true},
                                           ModeLevel{"Free", -2, 0, true}, ModeLevel{"", 30, 0, true}));

// Riding on after a delivery without pressing "Ok": the next delivery's clock runs from
// the moment the vehicle is free, and the instruction does not outlive its delivery.
TEST_F(LevelController, TheNextClockRunsWithoutOkAndNoInstructionOutlivesItsDelivery) {
  build("Cofee", {{40, 30}});
  press("Start");
  step(4);
  deliver(0);
  ASSERT_TRUE(shown(gm().Instruction_panel));
  EXPECT_TRUE(gm().istimeActivate);
  EXPECT_EQ(gm().time, 30);
  step(4);
  EXPECT_EQ(gm().time, 29);
  // The instruction of the first delivery is still open here. deliver() stops stepping as soon as
  // it sees that panel, so the completion panel is reached only if the new delivery has closed the
  // old instruction by then.
  deliver(1);
  ASSERT_TRUE(shown(gm().LevelCompletionPanel));
  EXPECT_FALSE(shown(gm().Instruction_panel));
  // 70 s in all; 1 s before the first stop, 1 s plus the cut-scene's 2.25 s to the second.
  EXPECT_EQ(gm().stars, 3);
  press("Ok");
  EXPECT_FALSE(gm().istimeActivate) << "no delivery left: Ok does nothing";
  // 50 seconds, more than the whole 30 of the last delivery: a clock that Ok had started again
  // would run out and open the fail window.
  step(200);
  EXPECT_FALSE(shown(gm().LevelFailWindow));
  EXPECT_EQ(rig->kit->mutes, 1);
}

// The clock runs under the instruction panel; when it runs out there, the fail window is
// the only window left and takes the keys.
TEST_F(LevelController, ATimeOutUnderTheInstructionClosesIt) {
  build("Cofee", {{40, 2}});
  press("Start");
  deliver(0);
  ASSERT_TRUE(shown(gm().Instruction_panel));
  // The second delivery has 2 seconds and its clock starts with the report, so 9 steps, 2.25 s,
  // run it out while the instruction is still open.
  step(9);
  ASSERT_TRUE(shown(gm().LevelFailWindow));
  EXPECT_FALSE(shown(gm().Instruction_panel));
}

TEST_F(LevelController, OkOnlyPutsTheInstructionAway) {
  build("Cofee", {{40, 30}});
  press("Start");
  deliver(0);
  // 8 steps are 2 s, so the clock goes from 30 to 28 under the panel; a value of 30 after Ok would
  // mean that the button had restarted the delivery.
  step(8);
  press("Ok");
  EXPECT_FALSE(shown(gm().Instruction_panel));
  EXPECT_EQ(gm().time, 28) << "the clock is not set back";
}

// On a long level the share of time left, which totaltime holds after completion, is below
// 35 % of the seconds: the warning is only for a delivery that runs.
TEST_F(LevelController, TheLowTimeWarningNeverOpensOverTheResult) {
  // 35 percent of 400 s is 140, and a share in percent is at most 100. With shorter levels the two
  // could not be confused this way, which is why the time is so long.
  build("Cofee", {{400}});
  press("Start");
  step(4);
  deliver(0);
  ASSERT_TRUE(shown(gm().LevelCompletionPanel));
  step(10);
  EXPECT_FALSE(shown(gm().Time_short_panel));
}

// With the result up, the vehicle takes no driving input: its controller and the player's
// driver are switched off, for a bike and a car, and so under the fail window.
TEST_F(LevelController, NoDrivingOnceAResultIsUp) {
  for (int vehicle : {0, 1}) {
    SCOPED_TRACE(vehicle);
    build("Cofee", {{30}}, vehicle);
    press("Start");
    deliver(0);
    ASSERT_TRUE(shown(gm().LevelCompletionPanel));
    Players& car = rig->vehicle();
    EXPECT_FALSE((car.isbike ? car.bikeController : car.carRig)->enabled());
    EXPECT_FALSE(car.aiDriver->enabled());
    // The rig is dropped before start() sets up the engine for the next vehicle, since its objects
    // belong to the engine it was built on.
    rig.reset();
    start();
  }
  build("Cofee", {{1}}, 1);
  press("Start");
  // 5 steps are 1.25 s, enough to run out the single second, so the same check is made for a lost
  // level as for a won one.
  step(5);
  ASSERT_TRUE(shown(gm().LevelFailWindow));
  EXPECT_FALSE(rig->vehicle().carRig->enabled());
  EXPECT_FALSE(rig->vehicle().aiDriver->enabled());
}

// The sound switch of the menus stays as the player left it; the pause window silences the
// game and gives that volume back on Resume, Restart or Home.
TEST_F(LevelController, TheLevelKeepsThePlayersVolume) {
  for (float volume : {0.0f, 0.4f, 1.0f}) {
    for (const char* leave : {"Resume", "Restart", "Home"}) {
      SCOPED_TRACE(std::to_string(volume) + " " + leave);
      engine().audio().volume = volume;
      build("Cofee", {{30}});
      EXPECT_EQ(engine().audio().volume, volume);
      press("Start");
      press("Pause");
      // Pressing Pause again while paused must not store the silenced volume: if it did, leaving
      // the window would bring back 0 and not the player's value.
      press("Pause");
      EXPECT_EQ(engine().audio().volume, 0);
      press(leave);
      EXPECT_EQ(engine().audio().volume, volume);
      rig.reset();
      start();
    }
  }
}

TEST_F(LevelController, TheBriefingTypesOneCharacterATenthOfASecond) {
  build("Cofee", {{30}});
  EXPECT_EQ(gm().StartUpPanelVal->text, "Ride 0");
  // The full text already stands in the panel after build(), so the coroutine has to clear it
  // first. After 0.55 s five characters are out, "Ride " with its blank, and the sixth follows by
  // 0.65 s.
  gm().StartCoroutine(gm().Instructions());
  step(1, 0.05f);
  EXPECT_EQ(gm().StartUpPanelVal->text, "");
  step(10, 0.05f);  // 0.55 s
  EXPECT_EQ(gm().StartUpPanelVal->text, "Ride ");
  step(2, 0.05f);
  EXPECT_EQ(gm().StartUpPanelVal->text, "Ride 0");
}

TEST_F(LevelController, TheCountDownSwitchesTheEngineAfterThreeSeconds) {
  build("Cofee", {{30}});
  gm().StartCoroutine(gm().count_down());
  // 11 steps are 2.75 s and 13 are 3.25 s, on either side of the 3 seconds. The 20 steps after
  // that would show a count-down that ran again and switched the engine back off.
  step(11);
  EXPECT_FALSE(gm().isengine);
  step(2);
  EXPECT_TRUE(gm().isengine);
  step(20);
  EXPECT_TRUE(gm().isengine) << "only once";
}

}  // namespace
}  // namespace ct::test
