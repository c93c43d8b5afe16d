/*
 * Plays the game's bike screens through an offscreen renderer and checks the pictures. The fixture
 * registers the scenes, then opens them, clicks through their buttons and steps frames at a fixed
 * 1/60 s before capturing. Most tests compare one capture with a stored reference; the last
 * measures brightness over a run of captures.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "OffscreenSupport.h"
#include "content/Scenes.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/ParkingAutopilot.h"
#include "game/gameplay/Popwindows.h"
#include "game/shop/inAppPurchase.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/render/UiGraph.h"
#include "support/ClickButton.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The bike screens as a player reaches them, each kept as a reference picture in tests/data
// (COURIER_UPDATE_REFERENCES=1 writes them anew).
class BikePictures : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // A static outlives each test's engine, so a value left by an earlier test would change what
    // the shop shows.
    inAppPurchase::next = 0;
    registerScenes(engine());
  }
  void frames(int n) { step(n, kFrame); }
  void open(const char* scene) {
    engine().scenes().LoadScene(scene);
    frames(2);
  }
  void click(const char* path) {
    // A failure here returns from this helper only; the calling test goes on.
    ASSERT_NO_FATAL_FAILURE(clickButton(engine(), path));
    frames(1);
  }
  Picture render() {
    Picture p;
    std::string error;
    EXPECT_TRUE(offscreen().capture(engine(), p, error)) << error;
    return p;
  }
  void matchesReference(const Picture& frame, const std::string& name) {
    matchesReferencePicture(frame, "bike_", name);
  }
  void startLevel(int level) {
    // Both settings are stored before the scene loads, so they are there when it starts.
    engine().settings().SetInt("CurrentLevel", level);
    engine().settings().SetString("PlayerCar", "Motorbike1");
    open("BikeParking");
    click("OkCanvas");
  }
};

TEST_F(BikePictures, TheModelShop) {
  open("InAppPurchase");
  click("Next");
  frames(30);
  matchesReference(render(), "modelshop");
}

TEST_F(BikePictures, ThePictureShopWithItsBarsFull) {
  open("InApp");
  click("Next");
  frames(90);
  matchesReference(render(), "pictureshop");
}

TEST_F(BikePictures, TheParkingLevelWithTheMiniMap) {
  startLevel(2);
  frames(40);
  GameObject* marker = engine().Find("Item[Button](Clone)");
  ASSERT_NE(marker, nullptr) << "the mini-map marks the target";
  matchesReference(render(), "parking");
}

TEST_F(BikePictures, TheSuccessWindow) {
  startLevel(1);
  ParkingAutopilot pilot(engine());
  // At most 45 seconds of game time, so a pilot that gets stuck fails the check below instead of
  // hanging the test.
  for (int i = 0; i < 60 * 45 && pilot.step() == ParkingAutopilot::Outcome::Playing; ++i) frames(1);
  ASSERT_TRUE(engine().Find("success")) << "the level is won";
  frames(2);
  matchesReference(render(), "success");
}

// From the moment the bike parks to the result window the player keeps seeing the street
// (a light shade with "Parked!"), never a black screen.
TEST_F(BikePictures, NoFrameBetweenParkingAndTheResultIsBlack) {
  startLevel(1);
  ParkingAutopilot pilot(engine());
  for (int i = 0; i < 60 * 45 && Popwindows::instance->outcome() == Popwindows::Outcome::Open; ++i) {
    pilot.step();
    frames(1);
  }
  ASSERT_EQ(Popwindows::instance->outcome(), Popwindows::Outcome::Won);
  const auto windows = engine().FindAll("success");
  ASSERT_EQ(windows.size(), 1u);
  GameObject* result = windows.front();
  int shots = 0;
  // One picture every 6 frames, 15 at most, ending early once the window shows.
  for (int frame = 0; frame < 90 && !result->activeInHierarchy(); frame += 6, frames(6)) {
    const Picture p = render();
    ASSERT_FALSE(p.empty());
    double sum = 0;
    // Weighted brightness of each four-byte pixel, from 0 to 255; alpha is left out.
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) sum += 0.3 * p.rgba[i] + 0.59 * p.rgba[i + 1] + 0.11 * p.rgba[i + 2];
    EXPECT_GT(sum / (p.rgba.size() / 4), 50) << "frame " << frame << " after parking";
    ++shots;
  }
  // Five pictures fall on frames 0 to 24. This also fails if the loop never ran and so checked
  // nothing.
  EXPECT_GE(shots, 5) << "the result waits a moment";
  EXPECT_TRUE(result->activeInHierarchy());
}

}  // namespace
}  // namespace ct::test
