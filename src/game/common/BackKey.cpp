#include "game/common/BackKey.h"

#include "runtime/Engine.h"

namespace ct {

void BackKey::add(GameObject& window, std::string_view path) {
  Transform* found = window.transform().Find(path);
  add(window, found ? found->gameObject().GetComponent<Button>() : nullptr);
}

void BackKey::Update() {
  if (!engine().input().GetKeyDown("escape")) return;
  for (const auto& choice : choices) {
    GameObject* window = choice.window.get();
    if (!window || !window->activeInHierarchy()) continue;
    if (Button* button = choice.button.get(); button && button->gameObject().activeInHierarchy()) button->Click();
    return;
  }
}

void BackKey::Remap(const CloneMap& map) {
  for (auto& choice : choices) {
    choice.window = map.map(choice.window.get());
    choice.button = map.map(choice.button.get());
  }
}

}  // namespace ct
