#include "runtime/ui/Button.h"

#include <algorithm>

#include "runtime/Engine.h"
#include "runtime/FrameTap.h"
#include "runtime/GameObject.h"

namespace ct {

void ButtonClickedEvent::RemoveListener(int id) {
  std::erase_if(runtime_, [id](const auto& entry) { return entry.first == id; });
}

void ButtonClickedEvent::Invoke() {
  // The list as the click began: a listener may load a scene, destroy this button or change
  // the listeners. The calls themselves are the stored ones, shared.
  auto bound = persistent_;
  auto added = runtime_;
  for (auto& b : bound)
    if (auto* target = b.target.get(); target && !target->destroyed()) (*b.call)(*target);
  for (auto& [id, listener] : added) (*listener)();
}

void ButtonClickedEvent::copyBound(const ButtonClickedEvent& other) {
  persistent_.clear();
  for (const auto& b : other.persistent_) persistent_.push_back({b.target, std::make_shared<Call>(*b.call)});
}

void ButtonClickedEvent::Remap(const CloneMap& map) {
  for (auto& b : persistent_) b.target = map.map(b.target.get());
}

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.Invoke();
  // Clicks from inside a frame follow from its input; only the player's own are told.
  if (Engine::exists())
    if (Engine& e = Engine::current(); e.frameTap() && !e.stepping()) e.frameTap()->clicked(gameObject());
  return true;
}

}  // namespace ct
