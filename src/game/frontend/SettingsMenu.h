#pragma once
#include <array>
#include <optional>
#include <string>

#include "game/frontend/KeyBindings.h"
#include "runtime/Component.h"

namespace ct {

class Slider;
class Text;

// The saved keys of the settings screen; none of them is read by the screens of the menus'
// own keys ("Sound" still switches all sound on and off).
namespace settingsKey {
inline constexpr const char* MusicVolume = "MusicVolume";      // float 0..1, 1 when absent
inline constexpr const char* EffectsVolume = "EffectsVolume";  // float 0..1, 1 when absent
inline constexpr const char* Fullscreen = "Fullscreen";        // int 1 = full screen
inline constexpr const char* WindowWidth = "WindowWidth";      // int, the window's last size
inline constexpr const char* WindowHeight = "WindowHeight";
inline constexpr const char* Quality = "Quality";              // int 0 low, 1 high (absent: high)
inline constexpr const char* FrameCounter = "FrameCounter";    // int 1 = the frame-time overlay
}  // namespace settingsKey

// The music and effects volumes as saved, for whatever plays sound.
float savedMusicVolume(const class SavedSettings& settings);
float savedEffectsVolume(const SavedSettings& settings);

// The settings screen: volumes, full screen, quality, the frame counter and the controls.
// Every choice is saved at once; the window and the sound follow the saved keys.
class SettingsMenu : public Behaviour<SettingsMenu> {
 public:
  static constexpr float kVolumeStep = 0.1f;
  static constexpr int kPadSlot = KeyBindings::kKeySlots;  // Listen's slot for the gamepad button

  Slider* musicSlider = nullptr;
  Slider* effectsSlider = nullptr;
  Text* musicValue = nullptr;
  Text* effectsValue = nullptr;
  Text* fullscreenLabel = nullptr;
  Text* qualityLabel = nullptr;
  Text* counterLabel = nullptr;
  Text* ghostsLabel = nullptr;
  std::array<std::array<Text*, KeyBindings::kKeySlots + 1>, kActionCount> bindingLabels{};
  Text* note = nullptr;

  void Start() override;
  void Update() override;

  void MusicChanged(float value);
  void EffectsChanged(float value);
  void MusicStep(float delta);
  void EffectsStep(float delta);
  void ToggleFullscreen();
  void ToggleQuality();
  void ToggleFrameCounter();
  // The ghost of the best run beside the player in a level ("Ghosts", on by default).
  void ToggleGhosts();
  // Waits for the next key (slots 0 and 1) or gamepad button (kPadSlot) for the action.
  void Listen(Action action, int slot);
  void Defaults();
  void Back();

  bool listening() const { return listening_.has_value(); }

 private:
  struct Listening {
    Action action;
    int slot;
  };
  void take(const std::string& name);
  void refresh();
  void say(const std::string& text);

  std::optional<Listening> listening_;
};

}  // namespace ct
