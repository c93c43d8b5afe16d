/*
 * Lets the player change settings and controls, and keeps the labels in step with them. A change
 * goes straight into the saved settings, and refresh then rewrites the labels from the saved
 * values and the sliders. Rebinding takes two steps: Listen records the action and slot in
 * listening_, and Update hands the next key or button to take, which ends the wait and tries the
 * binding.
 */
#include "game/frontend/SettingsMenu.h"

#include "game/progress/SavedKeys.h"

#include <algorithm>
#include <cmath>

#include "game/common/SceneNames.h"
#include "runtime/Engine.h"
#include "runtime/Input.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

float volumeOf(const SavedSettings& settings, const char* key) {
  const float v = settings.GetFloat(key, 1.0f);
  // std::clamp would let a NaN through, so a value that is not finite becomes full volume; a saved
  // 1.7 is clamped to 1.
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

std::string percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + " %"; }

// Volumes move in tenths, so that a few steps land on round figures.
float stepped(float value, float delta) { return std::clamp(std::round((value + delta) * 10.0f) / 10.0f, 0.0f, 1.0f); }

}  // namespace

float savedMusicVolume(const SavedSettings& settings) { return volumeOf(settings, settingsKey::MusicVolume); }
float savedEffectsVolume(const SavedSettings& settings) { return volumeOf(settings, settingsKey::EffectsVolume); }

void SettingsMenu::Start() {
  auto& settings = engine().settings();
  // Filled in without notifying, so that opening the screen does not count as the player moving a
  // slider.
  if (musicSlider) musicSlider->setValueWithoutNotify(savedMusicVolume(settings));
  if (effectsSlider) effectsSlider->setValueWithoutNotify(savedEffectsVolume(settings));
  say("Click a control, then press the key or gamepad button for it.");
  refresh();
}

void SettingsMenu::Update() {
  const Input& input = engine().input();
  // A wait takes the whole frame and returns before the check for Back, so the Escape that cancels
  // it does not also leave the screen.
  if (listening_) {
    const auto& typed = listening_->slot == kPadSlot ? input.typedButtons() : input.typedKeys();
    // A gamepad wait watches the buttons, so Escape has to be looked for among the keys
    // separately.
    if (listening_->slot == kPadSlot)
      for (const std::string& key : input.typedKeys())
        if (key == "escape") {
          listening_.reset();
          say("Unchanged.");
          refresh();
          return;
        }
    // When several arrive in one frame, the first is used and the rest are dropped.
    if (!typed.empty()) take(typed.front());
    return;
  }
  if (input.GetKeyDown("escape")) Back();
}

void SettingsMenu::take(const std::string& name) {
  // Copied out because the reset below empties listening_, while the action and slot are still
  // needed.
  const Listening what = *listening_;
  const ActionInfo& action = info(what.action);
  listening_.reset();
  // Escape cancels a key wait except for Pause, where it is passed on as the key to bind.
  if (what.slot != kPadSlot && name == "escape" && what.action != Action::Pause) {
    say("Unchanged.");
    refresh();
    return;
  }
  auto bindings = KeyBindings::load(engine().settings());
  // An empty name means no key. Backspace and Delete clear a key slot this way, while a button
  // name is taken as it is.
  const std::string chosen = what.slot != kPadSlot && (name == "backspace" || name == "delete") ? "" : name;
  const auto refused = what.slot == kPadSlot ? bindings.bindPad(what.action, chosen)
                                             : bindings.bindKey(what.action, what.slot, chosen);
  // The bind calls return a message when they refuse. The bindings are a loaded copy, so without
  // save the stored ones stay as they were.
  if (refused) {
    say(*refused + ": unchanged.");
  } else {
    bindings.save(engine().settings());
    say(std::string(action.label) + ": " + (what.slot == kPadSlot ? shownButton(chosen) : shownKey(chosen)) + ".");
  }
  refresh();
}

void SettingsMenu::MusicChanged(float value) {
  engine().settings().SetFloat(settingsKey::MusicVolume, value);
  // The running audio gets the value as well as the saved key, so the change does not wait for the
  // settings to be read again.
  engine().audio().musicVolume = value;
  refresh();
}

void SettingsMenu::EffectsChanged(float value) {
  engine().settings().SetFloat(settingsKey::EffectsVolume, value);
  engine().audio().effectsVolume = value;
  refresh();
}

void SettingsMenu::MusicStep(float delta) {
  if (musicSlider) musicSlider->setValue(stepped(musicSlider->value(), delta));
}

void SettingsMenu::EffectsStep(float delta) {
  if (effectsSlider) effectsSlider->setValue(stepped(effectsSlider->value(), delta));
}

void SettingsMenu::ToggleFullscreen() {
  auto& settings = engine().settings();
  settings.SetInt(settingsKey::Fullscreen, settings.GetInt(settingsKey::Fullscreen) ? 0 : 1);
  refresh();
}

void SettingsMenu::ToggleQuality() {
  auto& settings = engine().settings();
  // The default of 1 must match the one in refresh: with no saved key the label says high, and the
  // first toggle saves 0.
  settings.SetInt(settingsKey::Quality, settings.GetInt(settingsKey::Quality, 1) ? 0 : 1);
  refresh();
}

void SettingsMenu::ToggleFrameCounter() {
  auto& settings = engine().settings();
  settings.SetInt(settingsKey::FrameCounter, settings.GetInt(settingsKey::FrameCounter) ? 0 : 1);
  refresh();
}

void SettingsMenu::ToggleGhosts() {
  auto& settings = engine().settings();
  // An absent key counts as on here and in refresh, so the first toggle saves 0.
  settings.SetInt(keys::Ghosts, settings.GetInt(keys::Ghosts, 1) ? 0 : 1);
  refresh();
}

void SettingsMenu::Listen(Action action, int slot) {
  // Slots below kPadSlot are keys and kPadSlot itself is the gamepad button; anything else leaves
  // a running wait untouched.
  if (slot < 0 || slot > kPadSlot) return;
  listening_ = Listening{action, slot};
  const std::string what = slot == kPadSlot ? "gamepad button" : "key";
  // These hints must match the rules in take: Escape does not cancel for Pause, and Backspace does
  // not clear a gamepad button.
  const std::string how = slot == kPadSlot            ? "Escape keeps it"
                          : action == Action::Pause ? "Backspace for none"
                                                    : "Escape keeps it, Backspace for none";
  say("Press a " + what + " for " + info(action).label + " (" + how + ").");
  refresh();
}

void SettingsMenu::Defaults() {
  // Without this, the next key pressed would still be bound, over the fresh defaults.
  listening_.reset();
  KeyBindings::defaults().save(engine().settings());
  say("The keys and gamepad buttons are back to their defaults.");
  refresh();
}

void SettingsMenu::Back() {
  listening_.reset();
  engine().scenes().LoadScene(std::string(scene::MainMenu));
}

void SettingsMenu::say(const std::string& text) {
  if (note) note->text = text;
}

void SettingsMenu::refresh() {
  const auto& settings = engine().settings();
  if (musicValue && musicSlider) musicValue->text = percent(musicSlider->value());
  if (effectsValue && effectsSlider) effectsValue->text = percent(effectsSlider->value());
  if (fullscreenLabel) fullscreenLabel->text = settings.GetInt(settingsKey::Fullscreen) ? "Full screen: on" : "Full screen: off";
  if (qualityLabel) qualityLabel->text = settings.GetInt(settingsKey::Quality, 1) ? "Quality: high" : "Quality: low";
  if (counterLabel) counterLabel->text = settings.GetInt(settingsKey::FrameCounter) ? "Frame counter: on" : "Frame counter: off";
  if (ghostsLabel) ghostsLabel->text = settings.GetInt(keys::Ghosts, 1) ? "Best-run ghost: on" : "Best-run ghost: off";
  // Loaded again on each refresh, so the labels show what is stored and not a binding that was
  // refused.
  const auto bindings = KeyBindings::load(settings);
  for (const auto& a : actionTable()) {
    // The action's enum value picks the row, so it has to stay below kActionCount.
    const auto i = static_cast<std::size_t>(a.action);
    for (int slot = 0; slot <= kPadSlot; ++slot) {
      Text* label = bindingLabels[i][static_cast<std::size_t>(slot)];
      if (!label) continue;
      const bool waiting = listening_ && listening_->action == a.action && listening_->slot == slot;
      label->text = waiting ? "..." : slot == kPadSlot ? shownButton(bindings.pad(a.action)) : shownKey(bindings.key(a.action, slot));
    }
  }
}

}  // namespace ct
