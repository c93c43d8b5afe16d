/*
 * Ranks objects by their path of sibling positions down from the root, and picks out of a few
 * candidates the one with the least key.
 */
#include "runtime/render/SceneOrder.h"

#include <algorithm>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {

// The places are gathered from the object upwards and then reversed: the third child of the second
// root gets {1, 2}.
std::vector<std::size_t> sceneOrderKey(const Engine& engine, const GameObject& object) {
  std::vector<std::size_t> key;
  const GameObject* at = &object;
  for (const Transform* parent = at->transform().parent(); parent; parent = parent->parent()) {
    const auto& siblings = parent->children();
    key.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), at) - siblings.begin()));
    at = parent->owner;
  }
  const auto& roots = engine.roots();
  // For a root that is not listed, find gives the end, so its place is roots.size();
  // firstInSceneOrder skips such keys.
  key.push_back(static_cast<std::size_t>(std::find(roots.begin(), roots.end(), at) - roots.begin()));
  std::reverse(key.begin(), key.end());
  return key;
}

// Looks only up from the candidates, never through the whole scene.
Component* firstInSceneOrder(const Engine& engine, const std::vector<Component*>& candidates) {
  if (candidates.size() <= 1) return candidates.empty() ? nullptr : candidates.front();
  Component* first = nullptr;
  std::vector<std::size_t> firstKey;
  for (Component* c : candidates) {
    std::vector<std::size_t> key = sceneOrderKey(engine, c->gameObject());
    if (key.front() == engine.roots().size()) continue;  // not in the scene
    // Components of one object come in their order on it.
    const auto& parts = c->gameObject().components();
    key.push_back(static_cast<std::size_t>(
        std::find_if(parts.begin(), parts.end(), [c](const auto& p) { return p.get() == c; }) - parts.begin()));
    // Strictly less, so of equal keys, as from a candidate given twice, the first stays.
    if (!first || key < firstKey) {
      first = c;
      firstKey = std::move(key);
    }
  }
  return first;
}

}  // namespace ct
