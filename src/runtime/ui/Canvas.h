#pragma once
#include "runtime/Component.h"
#include "runtime/render/RenderIndex.h"

namespace ct {

// Root of a UI tree drawn over the 3D view; higher sort orders draw on top.
class Canvas : public Behaviour<Canvas> {
 public:
  int sortingOrder = 0;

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
