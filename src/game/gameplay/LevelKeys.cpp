#include "game/gameplay/LevelKeys.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"

namespace ct {
namespace {

bool press(Button* button) { return button && button->gameObject().activeInHierarchy() && button->Click(); }

}  // namespace

void LevelKeys::Update() {
  const Input& input = engine().input();
  if (input.GetKeyDown("return") || input.GetKeyDown("keypad enter")) {
    for (const auto& choice : enter)
      if (GameObject* window = choice.window.get(); window && window->activeInHierarchy()) {
        press(choice.button.get());
        break;
      }
  }
  if (input.GetKeyDown("escape") || input.GetKeyDown("p")) {
    if (!press(resume)) press(pause);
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
