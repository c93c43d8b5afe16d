#include "runtime/render/SceneOrder.h"

#include <algorithm>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {

Component* firstInSceneOrder(const Engine& engine, const std::vector<Component*>& candidates) {
  if (candidates.size() <= 1) return candidates.empty() ? nullptr : candidates.front();
  std::vector<GameObject*> stack(engine.roots().rbegin(), engine.roots().rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (const auto& c : o->components())
      if (std::find(candidates.begin(), candidates.end(), c.get()) != candidates.end()) return c.get();
    const auto& children = o->transform().children();
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return nullptr;
}

}  // namespace ct
