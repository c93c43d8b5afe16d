#pragma once
#include "runtime/Component.h"
#include "runtime/Weak.h"
#include "runtime/render/RenderIndex.h"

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

  ScrollRect() = default;
  ScrollRect(const ScrollRect&) = default;
  ~ScrollRect() override;
  void Awake() override;
  void Remap(const CloneMap& map) override;
  RenderIndexSlot& indexSlot() { return slot_; }

 private:
  RenderIndexSlot slot_;
};

}  // namespace ct
