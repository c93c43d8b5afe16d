#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ct {

class SavedSettings;

// What the player's keys and gamepad buttons do, kept in the saved settings. The game only
// sees actions: the axes "Vertical" and "Horizontal", and its own names for the keyed
// actions ("space" brakes, "escape" pauses and goes back, "c" switches the camera); the
// desktop input mapper turns whatever key the player chose into them.
enum class Action { Accelerate, Reverse, Left, Right, Brake, Pause, Camera };

struct ActionInfo {
  Action action;
  const char* name;       // in saved keys and object names: "Key" + name, "Key" + name + "2", "Pad" + name
  const char* label;      // on the settings screen
  const char* gameKey;    // the key the game reads for it, or nullptr for an axis
  const char* key1;       // defaults
  const char* key2;
  const char* pad;
};

inline constexpr int kActionCount = 7;
const std::array<ActionInfo, kActionCount>& actionTable();
const ActionInfo& info(Action action);

class KeyBindings {
 public:
  static constexpr int kKeySlots = 2;

  static KeyBindings defaults();
  // Missing keys read as their defaults; a slot saved empty stays empty.
  static KeyBindings load(const SavedSettings& settings);
  // Every binding, in one transaction.
  void save(SavedSettings& settings) const;

  const std::string& key(Action action, int slot) const { return keys_[index(action)][slot]; }
  const std::string& pad(Action action) const { return pads_[index(action)]; }
  std::optional<Action> actionOfKey(std::string_view key) const;
  std::optional<Action> actionOfPad(std::string_view button) const;

  // Binds, or says why not: a key (or button) already used by another slot, or one that
  // belongs to the window (F3, F11). An empty name clears the slot.
  std::optional<std::string> bindKey(Action action, int slot, const std::string& key);
  std::optional<std::string> bindPad(Action action, const std::string& button);

  bool operator==(const KeyBindings&) const = default;

 private:
  static std::size_t index(Action action) { return static_cast<std::size_t>(action); }
  std::array<std::array<std::string, kKeySlots>, kActionCount> keys_;
  std::array<std::string, kActionCount> pads_;
};

// The key's name as the screen shows it: "W", "Space", "Left", "-" for none.
std::string shownKey(const std::string& name);
// A gamepad button's name as the screen shows it: "A", "RT", "D-pad ←", "-" for none.
std::string shownButton(const std::string& name);

}  // namespace ct
