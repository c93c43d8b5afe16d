#include "game/gameplay/LevelKeys.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"

namespace ct {
namespace {

bool press(Button* button) { return button && button->gameObject().activeInHierarchy() && button->Click(); }

}  // namespace

const LevelKeys::Choice* LevelKeys::shownWindow() const {
  for (const auto& choice : enter)
    if (GameObject* window = choice.window.get(); window && window->activeInHierarchy()) return &choice;
  return nullptr;
}

void LevelKeys::Update() {
  const Input& input = engine().input();
  if (input.GetKeyDown("return") || input.GetKeyDown("keypad enter")) {
    if (const Choice* choice = shownWindow()) press(choice->button.get());
  }
  if (input.GetKeyDown("escape") || input.GetKeyDown("p")) {
    // A window waiting for its answer (the briefing, a result) already holds the game: no
    // pause over it, so the level cannot be resumed under its result.
    if (!press(resume) && !shownWindow()) press(pause);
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
