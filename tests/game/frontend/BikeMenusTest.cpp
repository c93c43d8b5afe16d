/*
 * Drives the two menu components, MainMenu and GameStart, on objects built by hand. Each fixture
 * creates the menu, fills its public fields with panels, texts and images, and registers an empty
 * scene for the menu to open. The tests step a frame so the menu can set itself up, call its
 * handlers directly, and read back panels, settings, volume and the active scene. Settings that
 * the menu shows at its start must be stored before it is built.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/frontend/GameStart.h"
#include "game/frontend/MainMenu.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// Stepping at a sixtieth of a second lets the tests count delays in frames.
constexpr float kFrame = 1.0f / 60;

class ShowroomMenu : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The instance is static and outlasts a test, so it is cleared before this test's menu is made
    // and compared with it.
    MainMenu::instance.reset();
    engine().scenes().Register("InApp", [](Engine&) {});
    // Stored before the menu exists, because the score text must show it after one frame.
    engine().settings().SetInt("PlayerScore", 1500);
    Engine::Batch batch(engine());
    GameObject& o = engine().CreateObject("MainMenu");
    auto& music = o.AddComponent<AudioSource>();
    music.clip = std::make_shared<AudioClip>(AudioClip{"music", 22050, {}});
    menu = &o.AddComponent<MainMenu>();
    menu->sound_touch = std::make_shared<AudioClip>(AudioClip{"touch", 22050, {}});
    // Every panel field gets an object of its own below the menu. None is shut here, so the
    // windows found shut after the first frame were shut by the menu.
    for (GameObject** panel : {&menu->MainPanel, &menu->Settings, &menu->Rate, &menu->Exit})
      *panel = &engine().CreateObject("Panel", &o);
    menu->volumeBtn = &engine().CreateObject("Volume", &o).AddComponent<Image>();
    menu->Score = &engine().CreateObject("Score", &o).AddComponent<Text>();
    menu->on = std::make_shared<Sprite>(Sprite{"on", nullptr});
    menu->off = std::make_shared<Sprite>(Sprite{"off", nullptr});
  }
  MainMenu* menu = nullptr;
};

TEST_F(ShowroomMenu, StartsWithItsWindowsShutAndTheScoreShown) {
  step(1, kFrame);
  EXPECT_FALSE(menu->Settings->activeSelf());
  EXPECT_FALSE(menu->Rate->activeSelf());
  EXPECT_FALSE(menu->Exit->activeSelf());
  EXPECT_EQ(menu->Score->text, "1500");
  EXPECT_EQ(MainMenu::instance.get(), menu);
}

TEST_F(ShowroomMenu, TheBackKeyLeadsThroughTheRateWindowToTheExitWindow) {
  step(1, kFrame);
  engine().input().pressKey("escape");
  step(1, kFrame);
  engine().input().beginFrame();
  EXPECT_TRUE(menu->Rate->activeSelf());
  // later() does two things: it shuts the rate window and opens the exit window. Nopressed() then
  // leaves the game running, so a second round is needed to reach yespressed().
  menu->later();
  EXPECT_FALSE(menu->Rate->activeSelf());
  EXPECT_TRUE(menu->Exit->activeSelf());
  menu->Nopressed();
  EXPECT_FALSE(menu->Exit->activeSelf());
  EXPECT_FALSE(engine().application().quitRequested());
  menu->exit();
  menu->later();
  menu->yespressed();
  EXPECT_TRUE(engine().application().quitRequested());
}

TEST_F(ShowroomMenu, PlayOpensThePictureShopTwoSecondsLater) {
  step(1, kFrame);
  menu->play();
  // 110 frames are about 1.83 seconds, just short of the delay; 15 more make 125 frames or about
  // 2.08 seconds, just past it. The margin on both sides absorbs rounding in the summed frame
  // times.
  step(110, kFrame);
  EXPECT_NE(engine().scenes().activeSceneName(), "InApp");
  step(15, kFrame);
  EXPECT_EQ(engine().scenes().activeSceneName(), "InApp");
}

TEST_F(ShowroomMenu, SteeringChoicesAndTheSoundSwitch) {
  step(1, kFrame);
  const std::pair<std::function<void(MainMenu&)>, const char*> choices[] = {
      {[](MainMenu& m) { m.optTilt(); }, "Tilt"}, {[](MainMenu& m) { m.optTouch(); }, "Touch"},
      {[](MainMenu& m) { m.optSteer(); }, "Steer"}};
  // settings() runs in each pass before the choice, so a window left shut by the pass before
  // cannot satisfy the last check.
  for (const auto& [choose, stored] : choices) {
    menu->settings();
    choose(*menu);
    EXPECT_EQ(engine().settings().GetString("optSteering"), stored);
    EXPECT_FALSE(menu->Settings->activeSelf());
  }
  // The first press mutes and the second brings back full volume, and the button's picture has to
  // change along with it.
  menu->triggerAudio();
  EXPECT_EQ(engine().audio().volume, 0.0f);
  EXPECT_EQ(menu->volumeBtn->sprite, menu->off);
  menu->triggerAudio();
  EXPECT_EQ(engine().audio().volume, 1.0f);
  EXPECT_EQ(menu->volumeBtn->sprite, menu->on);
  // The finished video adds 500 to the 1500 stored in SetUp.
  menu->AfterVideoComp();
  EXPECT_EQ(engine().settings().GetInt("PlayerScore"), 2000);
}

class DeliveriesMenu : public EngineFixture {
 protected:
  // Called by each test instead of from SetUp, so that a test can store a volume or score before
  // the menu comes up.
  void build() {
    engine().scenes().Register("InAppPurchase", [](Engine&) {});
    Engine::Batch batch(engine());
    GameObject& sound = engine().CreateObject("Music");
    // No field of the menu is pointed at this source, yet its volume must follow the slider, so
    // the menu has to find it on its own.
    sound.tag = "SoundManager";
    music = &sound.AddComponent<AudioSource>();
    GameObject& o = engine().CreateObject("GameStart");
    menu = &o.AddComponent<GameStart>();
    menu->RateWind = &engine().CreateObject("RateWind", &o);
    menu->ExitWind = &engine().CreateObject("ExitWind", &o);
    // Only the rate window is shut by hand; the exit window is left to the menu, and the slider
    // test checks that it is shut after the first frame.
    menu->RateWind->SetActive(false);
    menu->totalScore = &engine().CreateObject("totalScore", &o).AddComponent<Text>();
    menu->Sound_slider = &engine().CreateObject("Slider", &o).AddComponent<Slider>();
    menu->VolumeButton = &engine().CreateObject("Volume", &o).AddComponent<Image>();
  }
  GameStart* menu = nullptr;
  AudioSource* music = nullptr;
};

TEST_F(DeliveriesMenu, TheSliderStartsFromTheSavedVolumeOrFourTenths) {
  struct Case {
    bool saved;
    float value;
  };
  for (const Case c : {Case{false, 0.4f}, Case{true, 0.7f}}) {
    start();
    if (c.saved) engine().settings().SetFloat("Sound", 0.7f);
    engine().settings().SetInt("TotalScore", 320);
    build();
    step(1, kFrame);
    EXPECT_FLOAT_EQ(menu->Sound_slider->value(), c.value);
    EXPECT_FLOAT_EQ(music->volume, c.value);
    EXPECT_EQ(menu->totalScore->text, "320");
    EXPECT_FALSE(menu->ExitWind->activeSelf());
  }
  // The slider moves without telling its listeners, so the new volume and the stored value can
  // only come from the SetSound() call.
  menu->Sound_slider->setValueWithoutNotify(0.25f);
  menu->SetSound();
  EXPECT_FLOAT_EQ(music->volume, 0.25f);
  EXPECT_FLOAT_EQ(engine().settings().GetFloat("Sound"), 0.25f);
}

TEST_F(DeliveriesMenu, TheSoundSwitchStoresNothing) {
  build();
  step(1, kFrame);
  menu->Volume_Button();
  EXPECT_EQ(engine().audio().volume, 0.0f);
  EXPECT_FALSE(menu->VolumeTrig);
  menu->Volume_Button();
  EXPECT_EQ(engine().audio().volume, 1.0f);
  // Muting acts on the engine's overall volume. The Sound key belongs to the slider, and writing
  // it here would make a mute outlast the run.
  EXPECT_FALSE(engine().settings().HasKey("Sound"));
}

TEST_F(DeliveriesMenu, HoldingBackOpensTheRateWindowThenExitOrStay) {
  build();
  step(1, kFrame);
  engine().input().pressKey("escape");
  step(1, kFrame);
  EXPECT_TRUE(menu->RateWind->activeSelf());
  // RateLater() swaps the rate window for the exit window, and ExitLater() shuts that one and
  // stays in the menu.
  menu->RateLater();
  EXPECT_FALSE(menu->RateWind->activeSelf());
  EXPECT_TRUE(menu->ExitWind->activeSelf());
  menu->ExitLater();
  EXPECT_FALSE(menu->ExitWind->activeSelf());
  // One frame is enough for the scene to change here, unlike the two-second wait of the other
  // menu.
  menu->PlayLevel();
  step(1, kFrame);
  EXPECT_EQ(engine().scenes().activeSceneName(), "InAppPurchase");
}

}  // namespace
}  // namespace ct::test
