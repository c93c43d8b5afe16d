#pragma once
#include <cmath>
#include <numbers>

#include "runtime/Math.h"

namespace ct {

// The rotation that turns an object's forward (+z) along `direction`, keeping it upright.
inline Quat uprightTowards(const Vec3& direction) {
  constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;
  const float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
  return Quat::euler(-std::atan2(direction.y, flat) * kDeg, std::atan2(direction.x, direction.z) * kDeg, 0);
}

// Only about the vertical axis: the object stays level.
inline Quat yawTowards(const Vec3& direction) {
  constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;
  return Quat::euler(0, std::atan2(direction.x, direction.z) * kDeg, 0);
}

}  // namespace ct
