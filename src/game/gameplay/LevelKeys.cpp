/*
 * Turns key presses into clicks on the level's own buttons, so keyboard and touch run the same
 * handlers. A button that is gone or inactive in the hierarchy is not clicked.
 */
#include "game/gameplay/LevelKeys.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"

namespace ct {
namespace {

bool press(Button* button) { return button && button->gameObject().activeInHierarchy() && button->Click(); }

}  // namespace

// With holdingOnly, windows that let play go on are skipped; null means none is up.
const LevelKeys::Choice* LevelKeys::shownWindow(bool holdingOnly) const {
  for (const auto& choice : enter)
    if (GameObject* window = choice.window.get();
        window && window->activeInHierarchy() && (choice.holdsGame || !holdingOnly))
      return &choice;
  return nullptr;
}

void LevelKeys::Update() {
  const Input& input = engine().input();
  if (input.GetKeyDown("return") || input.GetKeyDown("keypad enter")) {
    if (const Choice* choice = shownWindow(false)) press(choice->button.get());
  }
  // Resume is tried first: its button is active only while it can be clicked, so one key both
  // pauses and resumes.
  if (input.GetKeyDown("escape") || input.GetKeyDown("p")) {
    // No pause over a window that holds the game, so a level cannot be resumed under its result.
    if (!press(resume) && !shownWindow(true)) press(pause);
  }
}

void LevelKeys::Remap(const CloneMap& map) {
  for (auto& choice : enter) {
    choice.window = map.map(choice.window.get());
    choice.button = map.map(choice.button.get());
  }
  pause = map.map(pause);
  resume = map.map(resume);
}

}  // namespace ct
