/*
 * Follows a target by easing a stored yaw and the camera position, then aiming the view afresh.
 * The first LateUpdate with a target goes through Snap, which places the camera without easing;
 * later frames close part of the gap.
 */
#include "game/kit/ChaseCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {
namespace {
constexpr float kRad = std::numbers::pi_v<float> / 180.0f;
float yawOf(const Quat& q) {
  const Vec3 f = q.rotate({0, 0, 1});
  return std::atan2(f.x, f.z) / kRad;
}
}  // namespace

Vec3 ChaseCamera::wanted() const {
  const Vec3 at = target->transform().position();
  const float yaw = (yaw_ + angle) * kRad;
  return at + Vec3{-std::sin(yaw) * distance, height, -std::cos(yaw) * distance};
}

void ChaseCamera::Snap() {
  if (!target) return;
  yaw_ = yawOf(target->transform().rotation());
  transform().setPosition(wanted());
  // Set before the call below, which would otherwise call Snap again without end.
  placed_ = true;
  LateUpdate();
}

void ChaseCamera::LateUpdate() {
  if (!target) return;
  if (!placed_) {
    Snap();
    return;
  }
  const float dt = std::max(engine().time().unscaledDeltaTime, 0.0f);
  // The exponential makes the easing independent of frame rate: stiffness 5 over 0.02 s closes
  // about 9.5% of the gap.
  const float k = 1.0f - std::exp(-stiffness * dt);
  // Wrapping takes the short way round: from 170 to -170 degrees the difference -340 becomes 20.
  float turn = yawOf(target->transform().rotation()) - yaw_;
  while (turn > 180) turn -= 360;
  while (turn < -180) turn += 360;
  yaw_ += turn * k;
  const Vec3 here = transform().position();
  transform().setPosition(here + (wanted() - here) * k);
  // Look at a point a little above the target.
  const Vec3 look = target->transform().position() + Vec3{0, 1.0f, 0} - transform().position();
  const float flat = std::sqrt(look.x * look.x + look.z * look.z);
  const float pitch = -std::atan2(look.y, flat) / kRad;
  transform().setRotation(Quat::euler(pitch, std::atan2(look.x, look.z) / kRad, 0));
}

}  // namespace ct
