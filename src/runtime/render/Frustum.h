#pragma once
#include "runtime/Math.h"
#include "runtime/render/Matrix.h"

namespace ct {

// The six planes of what a camera sees, taken from its view-projection matrix; the tests
// are conservative (a shape near a corner may pass though just outside, never the other way).
class Frustum {
 public:
  explicit Frustum(const Mat4& viewProjection);
  bool containsSphere(const Vec3& centre, float radius) const;
  bool containsBox(const Vec3& low, const Vec3& high) const;

 private:
  struct Plane {
    Vec3 normal;
    float offset;  // inside: normal . p + offset >= 0
  };
  Plane planes_[6];
};

}  // namespace ct
