#pragma once
#include "runtime/Component.h"
#include "runtime/Math.h"

namespace ct {

// A turntable: turns its object about its own axes by `rotationSpeed` degrees per second.
class vRotateObject : public Behaviour<vRotateObject> {
 public:
  Vec3 rotationSpeed;
  void Update() override;
};

}  // namespace ct
