#pragma once
#include "runtime/Component.h"

namespace ct {

// A showroom floor plate turning about world up at 5 degrees per second.
class GroundRotate : public Behaviour<GroundRotate> {
 public:
  Transform* localTransform = nullptr;

  void Start() override { localTransform = &transform(); }
  void Update() override;
};

}  // namespace ct
