#pragma once
#include "runtime/Math.h"

namespace ct {

// A half-line for picking: starts at `origin`, runs along the unit vector `direction`.
struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace ct
