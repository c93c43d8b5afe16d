#include "game/frontend/LevelMapScroll.h"

#include <algorithm>
#include <string>

#include "game/progress/LevelManger.h"
#include "runtime/GameObject.h"
#include "runtime/ui/LayoutGroup.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/ScrollRect.h"

namespace ct {

void LevelMapScroll::Remap(const CloneMap& map) {
  layout = map.map(layout);
  viewport = map.map(viewport);
}

void LevelMapScroll::LateUpdate() {
  if (done_) return;
  done_ = true;
  LevelManger* store = LevelManger::ins.get();
  ScrollRect* scroll = store ? store->scroll() : nullptr;
  // Only the layout that follows the highest open level is moved; the icons layout keeps its place.
  if (!scroll || !layout || !viewport || !store->zigzag) return;
  layout->Arrange();
  const auto buttonOf = [&](int level) {
    Transform* t = layout->transform().Find(std::to_string(level));
    return t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
  };
  auto* button = buttonOf(store->currentLevel);
  auto* content = layout->gameObject().GetComponent<RectTransform>();
  if (!button || !content) return;
  const float view = viewport->sizeDelta.x;
  const float range = content->sizeDelta.x - view;
  if (range <= 0) return;
  const float shown = std::clamp(scroll->horizontalNormalizedPosition, 0.0f, 1.0f) * range;
  // The level just won, before the current one, stays whole with its stars when both fit.
  float from = button->anchoredPosition.x - button->sizeDelta.x / 2;
  const float to = button->anchoredPosition.x + button->sizeDelta.x / 2;
  if (auto* previous = buttonOf(store->currentLevel - 1)) {
    const float start = previous->anchoredPosition.x - previous->sizeDelta.x / 2;
    if (to - start <= view - 2 * margin) from = std::min(from, start);
  }
  if (from - shown >= margin && to - shown <= view - margin) return;
  scroll->horizontalNormalizedPosition = std::clamp(((from + to) / 2 - view / 2) / range, 0.0f, 1.0f);
}

}  // namespace ct
