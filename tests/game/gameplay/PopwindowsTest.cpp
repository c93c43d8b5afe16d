/*
 * Checks the level's windows on the miniature level: how long the count-down is, when it runs,
 * what a win pays and which window ends the level. The tests build a level, let one frame set it
 * up and mostly dismiss the intro before they win, fail or pause. A result is decided at once but
 * its window opens about a second later, so several tests run 60 frames or more before looking at
 * it.
 */
#include "ParkingRig.h"

namespace ct::test {
namespace {

class Windows : public ParkingRig {};

TEST_F(Windows, TheCountDownComesFromTheTableByLevel) {
  const std::pair<int, float> table[] = {{1, 45}, {2, 90}, {4, 120}, {17, 102}, {18, 135}, {25, 120}};
  for (auto [level, seconds] : table) {
    start();
    // The instance is static and outlives the engine, so it is cleared before build() makes the
    // next Popwindows.
    Popwindows::instance.reset();
    build(level);
    frames(1);
    EXPECT_EQ(windows->myTimer, seconds) << level;
  }
}

TEST_F(Windows, NothingCountsBeforeTheIntroButton) {
  build(1);
  frames(1);
  EXPECT_EQ(engine().time().timeScale, 0.0f);
  EXPECT_EQ(windows->okCanvasText->text, "Deliver Cargo to citizens and earn more cash and unlock new bikes !!!");
  EXPECT_EQ(health->fillAmount, 1.0f);
  frames(120);
  EXPECT_EQ(windows->myTimer, 45);
  windows->OkCanvas();
  EXPECT_FALSE(shown(windows->okCanvas));
  frames(61);
  // 61 frames take 1.017 s off, leaving 43.983. The text shows 43, so it cuts the fraction off and
  // does not round.
  EXPECT_NEAR(windows->myTimer, 45 - 61.0f / 60, 0.001f);
  EXPECT_EQ(windows->timer->text, "43");
}

TEST_F(Windows, OnlyTheChosenBikeIsShown) {
  build(1, "Motorbike2");
  frames(1);
  EXPECT_FALSE(bikes[0]->activeSelf());
  EXPECT_TRUE(bikes[1]->activeSelf());
  EXPECT_EQ(windows->chosen(), 1);
}

TEST_F(Windows, ABikeNameNoBikeCarriesFallsBackToTheShowroomsModel) {
  // Set after SetUp() has put it to 0 and before build(), so the fallback must land on index 1,
  // Motorbike2, and not simply on the first bike.
  inAppPurchase::next = 1;
  build(1, "");
  frames(1);
  EXPECT_FALSE(bikes[0]->activeSelf());
  EXPECT_TRUE(bikes[1]->activeSelf()) << "a level with no bike cannot be played";
}

// The payment by seconds left, at and just below each step.
TEST_F(Windows, AWinPaysBySecondsLeft) {
  const std::pair<float, int> table[] = {{120, 500}, {50, 500}, {49.9f, 400}, {40, 400}, {39.99f, 300}, {30, 300},
                                         {20, 200}, {19.99f, 100}, {0.5f, 100}};
  for (auto [left, paid] : table) EXPECT_EQ(Popwindows::payment(left), paid) << left;
  build(2);
  begin();
  // A balance above zero tells the payment from the total: 49.9 s pays 400, and both the wallet
  // and levelScore must read 1400.
  CoinWallet::current().setBalance("currency", 1000);
  windows->myTimer = 49.9f;
  windows->LevelUp();
  EXPECT_EQ(cash(), 1400);
  EXPECT_EQ(windows->levelScore->text, "1400");
}

TEST_F(Windows, RepeatedWinsPayOnceAndTheWindowOpensASecondLater) {
  build(1);
  begin();
  windows->LevelUp();
  windows->LevelUp();
  // A third way to finish the level, through the bike's own rules; it must not pay again either.
  rules().Nexttarget();
  frames(2);
  EXPECT_EQ(cash(), 400) << "45 s left on level 1";
  EXPECT_TRUE(Popwindows::gameEnd);
  EXPECT_FALSE(shown(windows->success));
  EXPECT_TRUE(shown(windows->NativepNL));
  EXPECT_FALSE(windows->pausebtn->gameObject().activeSelf());
  frames(60);
  EXPECT_TRUE(shown(windows->success));
  EXPECT_EQ(cash(), 400);
  EXPECT_FALSE(bikes[0]->GetComponent<BikeController>()->enabled());
  EXPECT_EQ(bikes[0]->GetComponent<Rigidbody>()->constraints, RigidbodyConstraints::FreezeAll);
}

TEST_F(Windows, TheCountDownAtZeroFailsAndPaysNothing) {
  build(1);
  begin();
  // 45 s at 60 frames each, with 5 more so that rounding in the summed frame times cannot leave a
  // sliver on the clock.
  frames(45 * 60 + 5);
  EXPECT_EQ(windows->outcome(), Popwindows::Outcome::Lost);
  EXPECT_EQ(windows->timer->text, "0");
  frames(61);
  EXPECT_TRUE(shown(windows->fail));
  EXPECT_FALSE(shown(windows->success));
  EXPECT_EQ(cash(), 0);
}

// The first outcome stands: parking after the count-down ran out, or a crash after a win.
TEST_F(Windows, TheFirstOfAWinOrALossDecides) {
  build(1);
  begin();
  windows->LevelFail();
  windows->LevelUp();
  frames(70);
  EXPECT_TRUE(shown(windows->fail));
  EXPECT_FALSE(shown(windows->success));
  EXPECT_EQ(cash(), 0);

  // The opposite order needs a new level, because the first outcome is already fixed in this one.
  start();
  Popwindows::instance.reset();
  build(1);
  begin();
  windows->LevelUp();
  hit("MajorEnemy");
  windows->LevelFail();
  frames(70);
  EXPECT_TRUE(shown(windows->success));
  EXPECT_FALSE(shown(windows->fail));
}

TEST_F(Windows, PauseStopsTheCountDownButNotTheWorld) {
  build(1);
  begin();
  windows->Pause();
  EXPECT_TRUE(shown(windows->NativepNL));
  frames(1);
  EXPECT_TRUE(shown(windows->pause)) << "in the next frame";
  EXPECT_TRUE(Popwindows::gameEnd);
  EXPECT_EQ(engine().time().timeScale, 1.0f);
  // Both clocks are noted: over 120 frames the count-down must not move at all, while the engine's
  // time must gain its 2 s.
  const float left = windows->myTimer;
  const double clock = engine().time().time;
  frames(120);
  EXPECT_EQ(windows->myTimer, left);
  EXPECT_GT(engine().time().time, clock + 1.9);
  windows->resume();
  EXPECT_FALSE(shown(windows->pause));
  EXPECT_FALSE(Popwindows::gameEnd);
  frames(60);
  EXPECT_LT(windows->myTimer, left - 0.9f);
}

TEST_F(Windows, TheCashTextsFollowTheBalanceEveryFrame) {
  build(1);
  begin();
  CoinWallet::current().setBalance("currency", 777);
  frames(1);
  for (Text* t : {windows->Cash, windows->failScore, windows->PauseScore, windows->totalScore}) EXPECT_EQ(t->text, "777");
}

}  // namespace
}  // namespace ct::test
