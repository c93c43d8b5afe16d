/*
 * Checks that the volume sliders act on the audio at once and are stored for the next run, and
 * that stored values are limited when read. open() registers the scenes with the wanted first one
 * and goes through "Boot", stepping a few frames to get there.
 */
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "game/frontend/SettingsMenu.h"
#include "runtime/Audio.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "support/ClickButton.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// The volumes are heard at once, and from the start of the next run.
class SettingsVolumes : public EngineFixture {
 protected:
  void open(const char* first) {
    registerScenes(engine(), first);
    engine().scenes().LoadScene("Boot");
    for (int i = 0; i < 3; ++i) engine().Step(1.0f / 60);
  }
};

TEST_F(SettingsVolumes, TheSlidersSetTheGroupsVolumesNowAndForTheNextRun) {
  open("Settings");
  ASSERT_NO_FATAL_FAILURE(clickButton(engine(), "MusicDown"));
  ASSERT_NO_FATAL_FAILURE(clickButton(engine(), "MusicDown"));
  ASSERT_NO_FATAL_FAILURE(clickButton(engine(), "EffectsDown"));
  // One click takes off 0.1, so two bring the music from 1.0 to 0.8 and one brings the effects to
  // 0.9.
  EXPECT_FLOAT_EQ(engine().audio().musicVolume, 0.8f);
  EXPECT_FLOAT_EQ(engine().audio().effectsVolume, 0.9f);
  start();
  // The new run starts at full volume until its scenes open, so the 0.8 found afterwards must come
  // from the saved settings, without a visit to the settings screen.
  EXPECT_FLOAT_EQ(engine().audio().musicVolume, 1.0f);
  open("MainMenu");
  EXPECT_FLOAT_EQ(engine().audio().musicVolume, 0.8f);
  EXPECT_FLOAT_EQ(engine().audio().effectsVolume, 0.9f);
}

TEST_F(SettingsVolumes, ASavedVolumeOutOfRangeIsHeldToIt) {
  engine().settings().SetFloat(settingsKey::MusicVolume, 7.0f);
  engine().settings().SetFloat(settingsKey::EffectsVolume, -1.0f);
  // Values are held to 0 to 1 on reading: 7 becomes 1 and -1 becomes 0.
  EXPECT_EQ(savedMusicVolume(engine().settings()), 1.0f);
  EXPECT_EQ(savedEffectsVolume(engine().settings()), 0.0f);
}

}  // namespace
}  // namespace ct::test
