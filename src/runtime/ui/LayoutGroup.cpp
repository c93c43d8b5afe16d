/*
 * Places active children in cells from the left edge, then sizes its own rect to the cells plus
 * padding on both sides.
 */
#include "runtime/ui/LayoutGroup.h"

#include "runtime/GameObject.h"
#include "runtime/ui/RectTransform.h"

namespace ct {

void HorizontalLayoutGroup::Arrange() {
  int index = 0;
  for (GameObject* child : transform().children()) {
    if (!child->activeSelf()) continue;
    auto* rect = child->GetComponent<RectTransform>();
    if (!rect) continue;
    rect->anchorMin = rect->anchorMax = {0.0f, 0.5f};
    const float lift = zigzag && index % 2 == 1 ? zigzagHeight : (zigzag ? -zigzagHeight : 0.0f);
    // With padding 10 and three cells of 120, pivots land at 70, 190 and 310, and sizeDelta.x
    // becomes 380.
    rect->anchoredPosition = {paddingLeft + cellWidth * (static_cast<float>(index) + 0.5f), lift};
    ++index;
  }
  if (auto* own = gameObject().GetComponent<RectTransform>())
    own->sizeDelta.x = paddingLeft * 2 + cellWidth * static_cast<float>(index);
}

}  // namespace ct
