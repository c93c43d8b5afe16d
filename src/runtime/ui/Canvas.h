#pragma once
#include "runtime/Component.h"
#include "runtime/render/RenderIndex.h"

namespace ct {

// Root of a UI tree drawn over the 3D view; higher sort orders draw on top. A canvas inside
// another is part of it, unless it overrides the sorting: then it draws, and takes touches,
// in its own order.
class Canvas : public Behaviour<Canvas> {
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;

  Canvas() = default;
  Canvas(const Canvas&) = default;
  ~Canvas() override;
  void OnEnable() override;
  void OnDisable() override;
  RenderIndexSlot& indexSlot() { return slot_; }

 private:
  RenderIndexSlot slot_;
};

}  // namespace ct
