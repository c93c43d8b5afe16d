/*
 * Handles the menu's sound controls, its links and the way out of the game. Start shows the saved
 * score and volume and finds the audio source that SetSound later adjusts. Exit opens the rate
 * window, RateLater swaps it for the exit window, and ExitNow quits.
 */
#include "game/frontend/GameStart.h"

#include "game/common/SceneNames.h"
#include "game/common/SetActive.h"
#include "game/frontend/Menu.h"
#include "game/progress/SavedKeys.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

// Depth first, the object itself before its children; null when nothing in this tree has the tag.
GameObject* withTag(GameObject& object, std::string_view tag) {
  if (object.tag == tag) return &object;
  for (GameObject* child : object.transform().children())
    if (GameObject* found = withTag(*child, tag)) return found;
  return nullptr;
}

}  // namespace

void GameStart::Start() {
  engine().time().timeScale = 1;
  setActive(ExitWind, false);
  VolumeTrig = true;
  if (totalScore) totalScore->text = std::to_string(engine().settings().GetInt(keys::TotalScore));
  for (GameObject* root : engine().roots())
    if (GameObject* manager = withTag(*root, "SoundManager")) {
      Main_audiosource = manager->GetComponent<AudioSource>();
      break;
    }
  if (Sound_slider) {
    // Set without notifying, so showing the stored volume does not count as the player moving the
    // slider. With nothing stored yet it shows 0.4.
    Sound_slider->setValueWithoutNotify(engine().settings().GetFloat(keys::Sound, 0.4f));
    if (Main_audiosource) Main_audiosource->volume = Sound_slider->value();
  }
}

void GameStart::Update() {
  if (engine().input().GetKey("escape")) Exit();
}

void GameStart::Exit() { setActive(RateWind, true); }

void GameStart::PlayLevel() { engine().scenes().LoadScene(scene::InAppPurchase); }

void GameStart::Rate() { engine().application().OpenURL(appDetailsUrl(storeDetailsPage, rateApp)); }

void GameStart::RateNow() {
  engine().application().OpenURL(appDetailsUrl(storeDetailsPage, rateNowApp));
  setActive(ExitWind, false);
}

void GameStart::More() { engine().application().OpenURL(publisherPage); }

void GameStart::RateLater() {
  setActive(RateWind, false);
  setActive(ExitWind, true);
}

void GameStart::ExitNow() { engine().application().Quit(); }

void GameStart::ExitLater() { setActive(ExitWind, false); }

void GameStart::Volume_Button() {
  const bool wasOn = VolumeTrig;
  VolumeTrig = !VolumeTrig;
  // Switches the engine's overall volume and leaves the slider, its source and the saved value
  // alone, so the chosen level is back when sound is turned on again.
  engine().audio().volume = wasOn ? 0.0f : 1.0f;
  if (VolumeButton) VolumeButton->sprite = wasOn ? VolumeOff : VolumeOnB;
}

// Stores the volume under the key Start reads, so it carries over to the next visit.
void GameStart::SetSound() {
  if (!Sound_slider) return;
  if (Main_audiosource) Main_audiosource->volume = Sound_slider->value();
  engine().settings().SetFloat(keys::Sound, Sound_slider->value());
}

void GameStart::Remap(const CloneMap& map) {
  map(RateWind);
  map(ExitWind);
  map(VolumeButton);
  map(totalScore);
  map(Sound_slider);
  map(Main_audiosource);
}

}  // namespace ct
