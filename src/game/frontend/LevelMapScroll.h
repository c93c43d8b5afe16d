#pragma once
#include "runtime/Component.h"

namespace ct {

class HorizontalLayoutGroup;
class RectTransform;

// Once the map's buttons have set its scroll, brings the current level's button, and the one
// before it, fully into view (centred) when that scroll left them cut or outside; buttons
// already in view stay put.
// Only in the zigzag layout, the one that scrolls to the highest open level.
class LevelMapScroll : public Behaviour<LevelMapScroll> {
 public:
  HorizontalLayoutGroup* layout = nullptr;  // on the scroll view's content
  RectTransform* viewport = nullptr;
  float margin = 20.0f;  // reference pixels kept clear at either side of the button

  void LateUpdate() override;
  void Remap(const CloneMap& map) override;

 private:
  bool done_ = false;
};

}  // namespace ct
