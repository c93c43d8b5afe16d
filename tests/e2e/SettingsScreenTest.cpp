/*
 * Plays the settings screen through two scripted headless runs that share one data folder. The
 * first script changes volumes, display options and bindings, then checks what was stored; the
 * second starts the game again, expects the same choices on screen and finally restores the
 * defaults. The order matters, because the second script relies on what the first one left behind.
 */
#include <gtest/gtest.h>

#include "e2e/Process.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

class SettingsScreenTest : public ::testing::Test {
 protected:
  // The data folder keeps one fixed name under folder, so a later call in the same test starts
  // from the settings an earlier one saved.
  RunResult play(const std::string& name, const std::string& script) {
    writeText(folder / name, script);
    return runGame({"--headless", "--offline", "--data-dir", (folder / "data").string(), "--script",
                    (folder / name).string()},
                   folder.path());
  }
  TempDir folder;
};

TEST_F(SettingsScreenTest, EveryChoiceIsSavedAtOnceAndKeptForTheNextRun) {
  auto first = play("first.script", R"(wait 1
click Agree
click SettingsGear
frames 2
expect-scene Settings
click MusicDown
click MusicDown
click MusicDown
expect-text MusicValue 70 %
click EffectsDown
click Fullscreen
expect-text Fullscreen Full screen: on
click Quality
expect-text Quality Quality: low
click FrameCounter
click Accelerate/Key1
expect-text Accelerate/Key1 ...
key i
expect-text Accelerate/Key1 I
click Left/Key1
key w
expect-text SettingsNote W is already used for Accelerate: unchanged.
expect-text Left/Key1 Left
click Camera/Pad
pad x
expect-text Camera/Pad X
click Brake/Pad
pad x
expect-text SettingsNote X is already used for Camera: unchanged.
expect-text Brake/Pad B
click Right/Key2
key backspace
expect-text Right/Key2 -
click Reverse/Key1
key f11
expect-text SettingsNote F11 belongs to the window: unchanged.
key escape
frames 2
expect-scene MainMenu
expect-setting MusicVolume 0.7
expect-setting EffectsVolume 0.9
expect-setting Fullscreen 1
expect-setting Quality 0
expect-setting FrameCounter 1
expect-setting KeyAccelerate i
expect-setting KeyRight2 
expect-setting PadCamera x
expect-setting PadBrake b
)");
  ASSERT_EQ(first.exitCode, 0) << first.err;

  // No Agree click here, unlike the first run. Escape is taken as a key while Pause waits for one,
  // but cancels the wait for Accelerate; in both cases the scene stays Settings.
  auto second = play("second.script", R"(wait 1
click SettingsGear
frames 2
expect-text MusicValue 70 %
expect-text EffectsValue 90 %
expect-text Fullscreen Full screen: on
expect-text Accelerate/Key1 I
expect-text Camera/Pad X
click Pause/Key1
key escape
expect-text Pause/Key1 Escape
expect-scene Settings
click Accelerate/Key1
key escape
expect-text SettingsNote Unchanged.
expect-scene Settings
click Defaults
expect-text Accelerate/Key1 Up
expect-text Right/Key2 D
expect-setting KeyAccelerate up
expect-setting PadCamera y
click SettingsBack
frames 2
expect-scene MainMenu
)");
  EXPECT_EQ(second.exitCode, 0) << second.err;
}

}  // namespace
}  // namespace ct::test
