/*
 * Keeps which keys and gamepad buttons trigger each action, and moves that between defaults, saved
 * settings and screen text. One constant table drives it all: defaults, load and save walk its
 * rows, and the two lookups search in row order. The bind functions use those lookups to refuse a
 * name that is already taken, returning a message for the player, or nothing on success. They
 * change only the object in memory; save writes it out.
 */
#include "game/frontend/KeyBindings.h"

#include <cctype>
#include <vector>

#include "runtime/SavedSettings.h"

namespace ct {
namespace {

// Rows stay in the order of the Action enum, because info() uses the enum value as the row index:
// Brake is 4 and must find the fifth row. An empty key2 leaves the second slot unbound.
constexpr std::array<ActionInfo, kActionCount> kActions = {{
    {Action::Accelerate, "Accelerate", "Accelerate", nullptr, "up", "w", "righttrigger"},
    {Action::Reverse, "Reverse", "Brake / reverse", nullptr, "down", "s", "lefttrigger"},
    {Action::Left, "Left", "Left", nullptr, "left", "a", "dpleft"},
    {Action::Right, "Right", "Right", nullptr, "right", "d", "dpright"},
    {Action::Brake, "Brake", "Brake", "space", "space", "", "b"},
    {Action::Pause, "Pause", "Pause / back", "escape", "escape", "", "start"},
    {Action::Camera, "Camera", "Camera", "c", "c", "", "y"},
}};

// Left is saved as "KeyLeft" for slot 0 and "KeyLeft2" for slot 1, so changing a row's name loses
// the bindings players have already saved.
std::string keyName(const ActionInfo& a, int slot) { return std::string("Key") + a.name + (slot ? "2" : ""); }
std::string padName(const ActionInfo& a) { return std::string("Pad") + a.name; }

}  // namespace

const std::array<ActionInfo, kActionCount>& actionTable() { return kActions; }
const ActionInfo& info(Action action) { return kActions[static_cast<std::size_t>(action)]; }

KeyBindings KeyBindings::defaults() {
  KeyBindings b;
  for (const auto& a : kActions) {
    b.keys_[index(a.action)] = {a.key1, a.key2};
    b.pads_[index(a.action)] = a.pad;
  }
  return b;
}

KeyBindings KeyBindings::load(const SavedSettings& settings) {
  KeyBindings b;
  for (const auto& a : kActions) {
    b.keys_[index(a.action)] = {settings.GetString(keyName(a, 0), a.key1), settings.GetString(keyName(a, 1), a.key2)};
    b.pads_[index(a.action)] = settings.GetString(padName(a), a.pad);
  }
  return b;
}

void KeyBindings::save(SavedSettings& settings) const {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& a : kActions) {
    for (int slot = 0; slot < kKeySlots; ++slot) entries.emplace_back(keyName(a, slot), keys_[index(a.action)][slot]);
    entries.emplace_back(padName(a), pads_[index(a.action)]);
  }
  settings.SetStrings(entries);
}

// An unbound slot holds an empty string, so an empty name must be turned away first or it would
// match one. If loaded settings hold a key twice, the earlier row wins.
std::optional<Action> KeyBindings::actionOfKey(std::string_view key) const {
  if (key.empty()) return std::nullopt;
  for (const auto& a : kActions)
    for (const auto& bound : keys_[index(a.action)])
      if (bound == key) return a.action;
  return std::nullopt;
}

std::optional<Action> KeyBindings::actionOfPad(std::string_view button) const {
  if (button.empty()) return std::nullopt;
  for (const auto& a : kActions)
    if (pads_[index(a.action)] == button) return a.action;
  return std::nullopt;
}

std::optional<std::string> KeyBindings::bindKey(Action action, int slot, const std::string& key) {
  if (slot < 0 || slot >= kKeySlots) return "no such slot";
  if (key == "f3" || key == "f11") return shownKey(key) + " belongs to the window";
  if (!key.empty()) {
    const auto& own = keys_[index(action)];
    // Rebinding a slot to its own key succeeds here, before actionOfKey could find that slot and
    // refuse. The action's other slot still counts as taken: "up" is refused for slot 1 of
    // Accelerate while slot 0 holds it.
    if (own[slot] == key) return std::nullopt;
    if (auto user = actionOfKey(key)) return shownKey(key) + " is already used for " + info(*user).label;
  }
  keys_[index(action)][slot] = key;
  return std::nullopt;
}

std::optional<std::string> KeyBindings::bindPad(Action action, const std::string& button) {
  if (!button.empty() && pads_[index(action)] != button)
    if (auto user = actionOfPad(button)) return shownButton(button) + " is already used for " + info(*user).label;
  // Reached when the button is free, unchanged or empty; a refusal returns earlier and leaves the
  // old binding.
  pads_[index(action)] = button;
  return std::nullopt;
}

std::string shownKey(const std::string& name) {
  if (name.empty()) return "-";
  std::string shown = name;
  bool start = true;
  for (char& c : shown) {
    // toupper needs a value in unsigned char range, hence the cast. Letters after a space are
    // raised too: "left shift" becomes "Left Shift".
    if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    start = c == ' ';
  }
  return shown;
}

std::string shownButton(const std::string& name) {
  static const std::pair<const char*, const char*> kShort[] = {
      {"lefttrigger", "LT"},     {"righttrigger", "RT"},       {"leftshoulder", "LB"},     {"rightshoulder", "RB"},
      {"leftstick", "L stick"},  {"rightstick", "R stick"},    {"dpup", "D-pad \u2191"},  {"dpdown", "D-pad \u2193"},
      {"dpleft", "D-pad \u2190"}, {"dpright", "D-pad \u2192"}};
  for (auto [sdl, shown] : kShort)
    if (name == sdl) return shown;
  // Names outside the table go through the key rule: "b" becomes "B", and an empty name "-".
  return shownKey(name);
}

}  // namespace ct
