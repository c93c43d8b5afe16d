#pragma once
#include "game/cameras/PointerRay.h"
#include "runtime/Component.h"

namespace ct {

// Turns a showroom model about the vertical through its own position while the player drags
// it: 15 degrees per unit of horizontal pointer movement, against the drag.
class MouseDragCarRot : public Behaviour<MouseDragCarRot> {
 public:
  float rotspeer = 15;
  void Update() override;

 private:
  PointerDrag drag_;
};

// Turns a model about its own up axis under a drag, by -2 radians per unit of movement.
class sc : public Behaviour<sc> {
 public:
  void Update() override;

 private:
  PointerDrag drag_;
};

}  // namespace ct
