#pragma once
#include "runtime/Component.h"
#include "runtime/Math.h"

namespace ct {

// Placement of a UI element inside its parent rect, at the 1280x720 reference resolution.
// Anchors are fractions of the parent (0,0 bottom left; 1,1 top right); with equal anchors
// the element is `size` big, centred on the anchor point plus `anchoredPosition` at `pivot`.
class RectTransform : public Behaviour<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner, reference pixels
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  };
  // The element's rect on screen, resolved through the parents' rects up to the canvas.
  Rect screenRect() const;

  static constexpr float kReferenceWidth = 1280.0f;
  static constexpr float kReferenceHeight = 720.0f;
};

}  // namespace ct
