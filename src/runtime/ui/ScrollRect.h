#pragma once
#include "runtime/Component.h"
#include "runtime/Weak.h"

namespace ct {

class GameObject;
class CloneMap;

// A horizontal scroll view: `content` slides inside the view; 0 shows its left end, 1 its right end.
class ScrollRect : public Behaviour<ScrollRect> {
 public:
  Weak<GameObject> content;
  bool horizontal = true;
  bool vertical = false;
  float horizontalNormalizedPosition = 0.0f;

  void Remap(const CloneMap& map) override;
};

}  // namespace ct
