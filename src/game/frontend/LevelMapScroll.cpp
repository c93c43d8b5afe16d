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
  Transform* current = layout->transform().Find(std::to_string(store->currentLevel));
  auto* button = current ? current->gameObject().GetComponent<RectTransform>() : nullptr;
  auto* content = layout->gameObject().GetComponent<RectTransform>();
  if (!button || !content) return;
  const float view = viewport->sizeDelta.x;
  const float range = content->sizeDelta.x - view;
  if (range <= 0) return;
  const float shown = std::clamp(scroll->horizontalNormalizedPosition, 0.0f, 1.0f) * range;
  const float centre = button->anchoredPosition.x, half = button->sizeDelta.x / 2;
  const float left = centre - half - shown, right = centre + half - shown;
  if (left >= margin && right <= view - margin) return;
  scroll->horizontalNormalizedPosition = std::clamp((centre - view / 2) / range, 0.0f, 1.0f);
}

}  // namespace ct
