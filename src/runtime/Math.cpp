/*
 * Builds quaternions from Euler angles and turns vectors by them.
 */
#include "runtime/Math.h"

#include <numbers>

namespace ct {

Quat Quat::euler(float pitchDeg, float yawDeg, float rollDeg) {
  const float k = std::numbers::pi_v<float> / 360.0f;  // half angle in radians
  const Quat qx{std::sin(pitchDeg * k), 0, 0, std::cos(pitchDeg * k)};
  const Quat qy{0, std::sin(yawDeg * k), 0, std::cos(yawDeg * k)};
  const Quat qz{0, 0, std::sin(rollDeg * k), std::cos(rollDeg * k)};
  return qy * qx * qz;
}

// Equals q * v * inverse(q) for a unit quaternion, using two cross products. A yaw of 90 degrees
// turns +Z into +X.
Vec3 Quat::rotate(const Vec3& v) const {
  const Vec3 u{x, y, z};
  const Vec3 t = u.cross(v) * 2.0f;
  return v + t * w + u.cross(t);
}

}  // namespace ct
