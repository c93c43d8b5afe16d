#pragma once
#include "runtime/Component.h"

namespace ct {

// Lays out the active children of its object in a row from the left, each `cellWidth`
// apart; with `zigzag` set, every second child sits `zigzagHeight` higher. The object's
// own width grows to hold the row, so a scroll view over it can reach the last child.
class HorizontalLayoutGroup : public Behaviour<HorizontalLayoutGroup> {
 public:
  float paddingLeft = 0.0f;
  float cellWidth = 120.0f;
  float zigzagHeight = 0.0f;
  bool zigzag = false;

  void LateUpdate() override { Arrange(); }
  void Arrange();
};

}  // namespace ct
