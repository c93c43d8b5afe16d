#include "game/kit/Unstick.h"

#include <cmath>

#include "runtime/physics/Rigidbody.h"

namespace ct {

DriveInput Unstick::filter(const Rigidbody& body, const DriveInput& wanted, float deltaTime) {
  if (!(deltaTime > 0) || !std::isfinite(deltaTime)) return backFor_ > 0 ? backOff_ : wanted;
  if (backFor_ > 0) {
    backFor_ -= deltaTime;
    return backOff_;
  }
  const bool pushing = std::fabs(wanted.throttle) > 0.2f && wanted.brake < 0.1f;
  stuckFor_ = pushing && body.speed() < 0.3f ? stuckFor_ + deltaTime : 0.0f;
  if (stuckFor_ < kStuckSeconds) return wanted;
  stuckFor_ = 0;
  backFor_ = kBackOffSeconds;
  // Going the other way with the wheels turned the other way turns the vehicle the same way.
  backOff_ = {wanted.throttle > 0 ? -0.8f : 0.8f, wanted.steer > 0 ? -1.0f : wanted.steer < 0 ? 1.0f : 0.0f, 0};
  return backOff_;
}

}  // namespace ct
