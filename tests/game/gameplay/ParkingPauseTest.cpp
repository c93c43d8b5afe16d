/*
 * Plays the real BikeParking level to check that a bike ignores the throttle while the pause
 * window is open and answers it again after resume.
 */
#include <gtest/gtest.h>

#include "game/GameTestSupport.h"
#include "game/gameplay/Popwindows.h"
#include "game/shop/inAppPurchase.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Rigidbody.h"
#include "support/ClickButton.h"

namespace ct::test {
namespace {

class ParkingPause : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // These are static, so a value left by an earlier test in the same process would carry over
    // into the level loaded next.
    inAppPurchase::next = 0;
    Popwindows::gameEnd = false;
  }
  void TearDown() override {
    GameTest::TearDown();
    Popwindows::instance = nullptr;
  }
  // Counts in frames of a 60th of a second and drops a part frame: 1.2 s is 72 frames.
  void seconds(float s) { step(static_cast<int>(s * 60)); }
  Rigidbody& bike() {
    GameObject* object = engine->Find("Motorbike1");
    EXPECT_NE(object, nullptr);
    return *object->GetComponent<Rigidbody>();
  }
};

// Under the pause window the clock stands still; a bike that could still be ridden would reach
// the spot for the full payment.
TEST_F(ParkingPause, TheBikeDoesNotAnswerThePlayerUnderThePauseWindow) {
  settings().SetInt("CurrentLevel", 1);
  settings().SetString("PlayerCar", "Motorbike1");
  load("BikeParking");
  ASSERT_NO_FATAL_FAILURE(clickButton(*engine, "OkCanvas"));
  seconds(1);
  ASSERT_NO_FATAL_FAILURE(clickButton(*engine, "Pause"));
  seconds(1.2f);
  ASSERT_NE(engine->Find("pause"), nullptr);
  // The axis stays at 1 across the resume click, so the bike must move off later without a fresh
  // press.
  engine->input().setAxis("Vertical", 1);
  seconds(3);
  EXPECT_LT(bike().speed(), 0.3f);
  ASSERT_NO_FATAL_FAILURE(clickButton(*engine, "resume"));
  seconds(2);
  EXPECT_GT(bike().speed(), 1.0f) << "the controls come back with the game";
  engine->input().setAxis("Vertical", 0);
}

}  // namespace
}  // namespace ct::test
