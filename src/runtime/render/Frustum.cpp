#include "runtime/render/Frustum.h"

namespace ct {

Frustum::Frustum(const Mat4& m) {
  // Each plane is the last row of the matrix plus or minus one of the others.
  for (int i = 0; i < 6; ++i) {
    const int row = i / 2;
    const float sign = i % 2 ? -1.0f : 1.0f;
    Vec3 n{m.at(3, 0) + sign * m.at(row, 0), m.at(3, 1) + sign * m.at(row, 1), m.at(3, 2) + sign * m.at(row, 2)};
    float d = m.at(3, 3) + sign * m.at(row, 3);
    const float len = n.length();
    if (len > 0) {
      n = n * (1.0f / len);
      d /= len;
    }
    planes_[i] = {n, d};
  }
}

bool Frustum::containsSphere(const Vec3& c, float radius) const {
  for (const Plane& p : planes_)
    if (p.normal.dot(c) + p.offset < -radius) return false;
  return true;
}

bool Frustum::containsBox(const Vec3& low, const Vec3& high) const {
  for (const Plane& p : planes_) {
    // The box corner furthest along the plane's normal.
    const Vec3 far{p.normal.x >= 0 ? high.x : low.x, p.normal.y >= 0 ? high.y : low.y, p.normal.z >= 0 ? high.z : low.z};
    if (p.normal.dot(far) + p.offset < 0) return false;
  }
  return true;
}

}  // namespace ct
