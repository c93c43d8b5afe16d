/*
 * Builds the settings screen and wires it to one SettingsMenu component, which does the actual
 * work. Wiring runs both ways: buttons and sliders call the menu's methods, while the menu
 * receives pointers to the labels and sliders it has to update. Sound and picture options stand on
 * the left, key and gamepad bindings on the right, with one row for each entry of actionTable().
 * The menu component is created before those widgets, because their handlers and pointers refer to
 * it.
 */
#include <functional>

#include "content/Bind.h"
#include "content/Scenes.h"
#include "content/UiKit.h"
#include "content/UiPalette.h"
#include "game/frontend/SettingsMenu.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

namespace garage = ui::garagePalette;
constexpr Color kLabel{0.88f, 0.92f, 1, 1};
constexpr Color kKey{0.92f, 0.94f, 1, 1};

// Relies on ui::button naming its caption child "Text" and giving it a Text component; neither
// lookup is checked for null.
Text& labelOf(Button& button) {
  return *button.gameObject().transform().Find("Text")->gameObject().GetComponent<Text>();
}

Text& label(Engine& engine, GameObject& parent, std::string name, ui::Place place, std::string_view content, int size,
            TextAnchor alignment = TextAnchor::MiddleLeft) {
  Text& t = ui::text(engine, parent, std::move(name), place, content, size, kLabel);
  t.alignment = alignment;
  return t;
}

// "Music" or "Effects": a caption, a slider between - and + buttons, and the value.
void volumeRow(Engine& engine, GameObject& panel, SettingsMenu& menu, const char* name, const char* caption, float y,
               Slider*& slider, Text*& value, void (SettingsMenu::*step)(float), void (SettingsMenu::*changed)(float)) {
  // Centres and widths share out the panel's 520 units, -260 to 260: minus button -129 to -81,
  // track -59 to 91, plus button 114 to 162, value 166 to 256.
  label(engine, panel, std::string(name) + "Label", {{0.5f, 0.5f}, {-187, y}, {120, 40}}, caption, 26);
  Button& down = ui::button(engine, panel, std::string(name) + "Down", {{0.5f, 0.5f}, {-105, y}, {48, 48}}, "-", garage::kWhite);
  ui::onClick(down, menu, [step](SettingsMenu& m) { (m.*step)(-SettingsMenu::kVolumeStep); });
  ui::image(engine, panel, std::string(name) + "Track", {{0.5f, 0.5f}, {16, y}, {150, 14}}, {0.3f, 0.35f, 0.5f, 1}, "button");
  // The slider gets its own rect, as wide as the drawn track but 40 high instead of 14.
  GameObject& track = ui::rect(engine, panel, std::string(name) + "Volume", {{0.5f, 0.5f}, {16, y}, {150, 40}});
  slider = &track.AddComponent<Slider>();
  // Full volume matches the "100 %" text below, and setting it this way reports no change.
  slider->setValueWithoutNotify(1.0f);
  // Holds the menu by reference, so the menu must live at least as long as this slider.
  slider->onValueChanged.push_back([&menu, changed](float v) { (menu.*changed)(v); });
  Button& up = ui::button(engine, panel, std::string(name) + "Up", {{0.5f, 0.5f}, {138, y}, {48, 48}}, "+", garage::kWhite);
  ui::onClick(up, menu, [step](SettingsMenu& m) { (m.*step)(SettingsMenu::kVolumeStep); });
  value = &label(engine, panel, std::string(name) + "Value", {{0.5f, 0.5f}, {211, y}, {90, 40}}, "100 %", 22,
                 TextAnchor::MiddleRight);
}

// Returns the button's own caption, so the menu can write the current state on it; "-" stands
// there until then.
Text& toggle(Engine& engine, GameObject& panel, SettingsMenu& menu, const char* name, float y,
             std::function<void(SettingsMenu&)> call) {
  Button& b = ui::button(engine, panel, name, {{0.5f, 0.5f}, {0, y}, {420, 50}}, "-", garage::kBlue);
  ui::onClick(b, menu, std::move(call));
  Text& text = labelOf(b);
  text.fontSize = 26;
  return text;
}

}  // namespace

void scenes::buildSettings(Engine& engine) {
  GameObject& canvas = ui::canvas(engine, "Canvas");
  GameObject& screen = ui::fill(engine, canvas, "SettingsScreen");
  screen.AddComponent<Image>().color = {0.07f, 0.1f, 0.2f, 1};
  auto& title = ui::text(engine, screen, "Title", {{0.5f, 1}, {0, -55}, {600, 70}}, "Settings", 48, garage::kYellow);
  title.bold = true;

  GameObject& menuObject = engine.CreateObject("SettingsMenu");
  auto& menu = menuObject.AddComponent<SettingsMenu>();

  // Left: sound and picture.
  GameObject& general = ui::image(engine, screen, "General", {{0.5f, 0.5f}, {-330, -5}, {520, 550}}, garage::kPanel, "button")
                            .gameObject();
  label(engine, general, "SoundTitle", {{0.5f, 0.5f}, {0, 195}, {480, 40}}, "Sound", 28, TextAnchor::MiddleCenter)
      .color = garage::kYellow;
  // The slider and value members are passed by reference and filled in by volumeRow.
  volumeRow(engine, general, menu, "Music", "Music", 135, menu.musicSlider, menu.musicValue, &SettingsMenu::MusicStep,
            &SettingsMenu::MusicChanged);
  volumeRow(engine, general, menu, "Effects", "Effects", 70, menu.effectsSlider, menu.effectsValue,
            &SettingsMenu::EffectsStep, &SettingsMenu::EffectsChanged);
  label(engine, general, "MuteHint", {{0.5f, 0.5f}, {0, 25}, {480, 30}}, "The menu's sound switch mutes both.", 20,
        TextAnchor::MiddleCenter);
  label(engine, general, "PictureTitle", {{0.5f, 0.5f}, {0, -25}, {480, 40}}, "Picture", 28, TextAnchor::MiddleCenter)
      .color = garage::kYellow;
  menu.fullscreenLabel = &toggle(engine, general, menu, "Fullscreen", -80, [](SettingsMenu& m) { m.ToggleFullscreen(); });
  menu.qualityLabel = &toggle(engine, general, menu, "Quality", -135, [](SettingsMenu& m) { m.ToggleQuality(); });
  menu.counterLabel = &toggle(engine, general, menu, "FrameCounter", -190, [](SettingsMenu& m) { m.ToggleFrameCounter(); });
  menu.ghostsLabel = &toggle(engine, general, menu, "Ghosts", -245, [](SettingsMenu& m) { m.ToggleGhosts(); });

  // Right: the controls, one row an action: two keys and a gamepad button.
  GameObject& controls = ui::image(engine, screen, "Controls", {{0.5f, 0.5f}, {300, 20}, {640, 470}}, garage::kPanel, "button")
                             .gameObject();
  label(engine, controls, "ControlsTitle", {{0.5f, 0.5f}, {0, 195}, {600, 40}}, "Controls", 28, TextAnchor::MiddleCenter)
      .color = garage::kYellow;
  // Headings and buttons share these centres. Columns are at least 120 apart and buttons 110 wide,
  // which leaves a gap of 10 or more.
  const float columns[] = {-20, 100, 220};
  const char* headings[] = {"Key", "Other key", "Gamepad"};
  for (int c = 0; c < 3; ++c)
    label(engine, controls, std::string("Heading") + std::to_string(c), {{0.5f, 0.5f}, {columns[c], 155}, {110, 30}},
          headings[c], 20, TextAnchor::MiddleCenter);
  // Row n lies at 118 - 46n. The seventh is at 118 - 276 = -158 and its buttons end at -180, just
  // above the Defaults button, whose top is at -205 + 24 = -181. Another row would need a new
  // layout.
  float y = 118;
  for (const auto& a : actionTable()) {
    GameObject& row = ui::rect(engine, controls, a.name, {{0.5f, 0.5f}, {0, y}, {620, 46}});
    label(engine, row, "Label", {{0.5f, 0.5f}, {-200, 0}, {200, 40}}, a.label, 22);
    const char* slots[] = {"Key1", "Key2", "Pad"};
    // kPadSlot is the last slot, so the loop includes it. `slots` and `columns` hold three entries
    // each, which limits it to 2.
    for (int slot = 0; slot <= SettingsMenu::kPadSlot; ++slot) {
      Button& b = ui::button(engine, row, slots[slot], {{0.5f, 0.5f}, {columns[slot], 0}, {110, 44}}, "-", garage::kWhite);
      // Action and slot are copied into the handler, as both loop variables are gone by the time
      // of a click.
      ui::onClick(b, menu, [action = a.action, slot](SettingsMenu& m) { m.Listen(action, slot); });
      Text& text = labelOf(b);
      text.fontSize = 20;
      // Indexed by the action's enum value, not by its row, so reordering the table cannot mix up
      // the labels. That value must stay within the size of bindingLabels.
      menu.bindingLabels[static_cast<std::size_t>(a.action)][static_cast<std::size_t>(slot)] = &text;
    }
    y -= 46;
  }
  Button& defaults = ui::button(engine, controls, "Defaults", {{0.5f, 0.5f}, {0, -205}, {220, 48}}, "Defaults", garage::kYellow);
  ui::onClick(defaults, menu, [](SettingsMenu& m) { m.Defaults(); });

  // Starts empty and spans nearly the full width, leaving room for a whole sentence from the menu.
  menu.note = &label(engine, screen, "SettingsNote", {{0.5f, 0}, {0, 75}, {1180, 36}}, "", 22, TextAnchor::MiddleCenter);
  menu.note->color = kKey;
  Button& back = ui::button(engine, screen, "SettingsBack", {{0, 1}, {110, -55}, {160, 60}}, "Back");
  ui::onClick(back, menu, [](SettingsMenu& m) { m.Back(); });
}

}  // namespace ct
