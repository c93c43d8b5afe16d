/*
 * Drives the main menu by switching its panels and handing the rest to the engine: scene loads,
 * web pages, sound and quitting. Leaving takes several steps: exit opens the rate window, later
 * swaps it for the exit window, and yespressed quits. The steering choice and the score live in
 * the saved settings, while the sound switch changes only the engine's volume.
 */
#include "game/frontend/MainMenu.h"

#include "game/common/ClickSound.h"
#include "game/common/SceneNames.h"
#include "game/common/SetActive.h"
#include "game/frontend/Menu.h"
#include "game/progress/SavedKeys.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

}  // namespace

void MainMenu::Awake() {
  for (GameObject* panel : {Settings, Exit, Rate}) setActive(panel, false);
  // The panels above are hidden for every menu that wakes, but a second one stops here while the
  // first still holds instance.
  if (instance) return;
  instance = this;
  engine().application().orientation = ScreenOrientation::LandscapeLeft;
  engine().time().timeScale = 1;
}

void MainMenu::Start() {
  audio = gameObject().GetComponent<AudioSource>();
  if (audio) {
    audio->volume = 1;
    // Remembers the source's own clip, which click() hands to playClick along with the touch
    // sound.
    defaultClip = audio->clip;
  }
  if (Score) Score->text = std::to_string(engine().settings().GetInt(keys::PlayerScore));
}

void MainMenu::Update() {
  // This is the member exit(), which opens the rate window; it does not end the program.
  if (engine().input().GetKeyDown("escape")) exit();
}

void MainMenu::click() { playClick(*this, audio, sound_touch, defaultClip); }

void MainMenu::play() {
  click();
  Invoke(kPlayDelay, [this] { engine().scenes().LoadScene(scene::InApp); });
}

void MainMenu::settings() {
  click();
  setActive(Exit, false);
  setActive(Rate, false);
  setActive(Settings, true);
}

void MainMenu::Ok() {
  click();
  setActive(Settings, false);
}

void MainMenu::RateWin() {
  click();
  setActive(Settings, false);
  setActive(Exit, false);
  setActive(Rate, true);
}

void MainMenu::exit() {
  click();
  setActive(Exit, false);
  setActive(Settings, false);
  setActive(Rate, true);
}

void MainMenu::later() {
  click();
  setActive(Rate, false);
  setActive(Exit, true);
}

void MainMenu::Now() {
  click();
  engine().application().OpenURL(appDetailsUrl(storeDetailsPage, engine().application().identifier));
  // Returns to the main panel with both windows closed, so the player finds the menu there after
  // the store page.
  setActive(MainPanel, true);
  setActive(Rate, false);
  setActive(Exit, false);
}

void MainMenu::rateUrl() {
  click();
  engine().application().OpenURL(appDetailsUrl(storeDetailsPage, engine().application().identifier));
}

void MainMenu::moregames() {
  click();
  engine().application().OpenURL(publisherPage);
}

void MainMenu::yespressed() {
  click();
  engine().application().Quit();
}

void MainMenu::Nopressed() {
  click();
  setActive(MainPanel, true);
  setActive(Exit, false);
}

void MainMenu::triggerAudio() {
  click();
  // A reference, so the assignments below change the engine's volume itself. The earlier level is
  // not kept: 0.4 goes to 0, and the next press gives 1.
  float& volume = engine().audio().volume;
  if (volume > 0) {
    volume = 0;
    if (volumeBtn) volumeBtn->sprite = off;
  } else {
    volume = 1;
    if (volumeBtn) volumeBtn->sprite = on;
  }
}

// Saves the choice at once and closes the settings; the three option buttons differ only in the
// word they store.
void MainMenu::steering(const char* choice) {
  engine().settings().SetString(keys::optSteering, choice);
  setActive(MainPanel, true);
  setActive(Settings, false);
}

void MainMenu::optTilt() { steering("Tilt"); }
void MainMenu::optTouch() { steering("Touch"); }
void MainMenu::optSteer() { steering("Steer"); }

void MainMenu::AfterVideoComp() {
  click();
  auto& s = engine().settings();
  // Adds to the stored score, not to the number on screen: 200 becomes 700.
  s.SetInt(keys::PlayerScore, s.GetInt(keys::PlayerScore) + 500);
}

void MainMenu::Remap(const CloneMap& map) {
  for (GameObject** o : {&MainPanel, &Settings, &Rate, &Exit}) map(*o);
  map(volumeBtn);
  map(Score);
  map(audio);
}

}  // namespace ct
