#include "game/common/BackKey.h"

#include <vector>

#include "runtime/Engine.h"

namespace ct {

void BackKey::add(GameObject& window, std::string_view path) {
  Transform* found = window.transform().Find(path);
  add(window, found ? found->gameObject().GetComponent<Button>() : nullptr);
}

namespace {
// The back keys enabled now, of every engine; each asks only about those of its own.
std::vector<BackKey*>& enabledKeys() {
  static std::vector<BackKey*> keys;
  return keys;
}

// Who took this frame's press, so a key updated after it in the same frame sees it was taken
// even once the window it closed is gone.
struct Press {
  const Engine* engine = nullptr;
  long long frame = -1;
  int order = 0;
};
Press& lastPress() {
  static Press press;
  return press;
}
}  // namespace

void BackKey::OnEnable() { enabledKeys().push_back(this); }

void BackKey::OnDisable() { std::erase(enabledKeys(), this); }

const BackKey::Choice* BackKey::shown() const {
  for (const auto& choice : choices) {
    const GameObject* window = choice.window.get();
    if (window && window->activeInHierarchy()) return &choice;
  }
  return nullptr;
}

void BackKey::Update() {
  if (!engine().input().GetKeyDown("escape")) return;
  const Choice* choice = shown();
  if (!choice) return;
  const Press now{&engine(), engine().time().frameCount, order};
  const Press& taken = lastPress();
  if (taken.engine == now.engine && taken.frame == now.frame && taken.order > order) return;
  for (const BackKey* other : enabledKeys())
    if (other != this && &other->engine() == &engine() && other->order > order && other->shown()) return;
  lastPress() = now;
  if (Button* button = choice->button.get(); button && button->gameObject().activeInHierarchy()) button->Click();
}

void BackKey::Remap(const CloneMap& map) {
  for (auto& choice : choices) {
    choice.window = map.map(choice.window.get());
    choice.button = map.map(choice.button.get());
  }
}

}  // namespace ct
