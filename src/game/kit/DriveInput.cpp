/*
 * Produces the DriveInput for a vehicle from two sources: playerControls merges axes, the space
 * key and held on-screen buttons, while steerToward works out pedals and steering from a body's
 * position, heading and speed. Neither keeps state between calls, so steerToward decides anew each
 * time whether to back out or go forward.
 */
#include "game/kit/DriveInput.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/kit/HoldButton.h"
#include "runtime/Input.h"
#include "runtime/Math.h"
#include "runtime/physics/Rigidbody.h"

namespace ct {

DriveInput playerControls(const Input& input) {
  auto axis = [&](const char* name) {
    const float v = input.GetAxis(name);
    // A NaN would pass through the clamps below, so non-finite readings count as zero.
    return std::isfinite(v) ? v : 0.0f;
  };
  DriveInput in{axis("Vertical"), axis("Horizontal"), std::max(axis("Brake"), input.GetKey("space") ? 1.0f : 0.0f)};
  for (const HoldButton* b : HoldButton::active()) {
    if (!b->held()) continue;
    switch (b->action) {
      case DriveAction::Accelerate: in.throttle += 1; break;
      case DriveAction::Reverse: in.throttle -= 1; break;
      case DriveAction::Left: in.steer -= 1; break;
      case DriveAction::Right: in.steer += 1; break;
      case DriveAction::Brake: in.brake = 1; break;
    }
  }
  // Sources add up before clamping, so opposite buttons cancel and an axis plus a button cannot
  // exceed full.
  in.throttle = std::clamp(in.throttle, -1.0f, 1.0f);
  in.steer = std::clamp(in.steer, -1.0f, 1.0f);
  in.brake = std::clamp(in.brake, 0.0f, 1.0f);
  return in;
}

DriveInput steerToward(const Rigidbody& body, const Vec3& target, float wantSpeed, float turnRadius) {
  const Vec3 at = body.position();
  const Vec3 forward = body.rotation().rotate({0, 0, 1});
  Vec3 to = target - at;
  to.y = 0;
  const float distance = to.length();
  DriveInput in;
  if (distance < 1e-3f) {
    in.brake = 1;
    return in;
  }
  const float heading = std::atan2(forward.x, forward.z);
  const float bearing = std::atan2(to.x, to.z);
  float angle = bearing - heading;
  while (angle > std::numbers::pi_v<float>) angle -= 2 * std::numbers::pi_v<float>;
  while (angle < -std::numbers::pi_v<float>) angle += 2 * std::numbers::pi_v<float>;
  const float deg = angle * 180.0f / std::numbers::pi_v<float>;
  const float speed = body.velocity().dot(forward);
  // Out of reach going forward: the point lies inside the circle a full lock would drive.
  const float side = std::sin(std::min(std::fabs(angle), std::numbers::pi_v<float> / 2));
  // A full-lock circle cuts a line at this angle at 2 x radius x sin(angle), widened here by 10%.
  // With radius 5, a point straight to the side must be at least 11 m away.
  if (distance < 2.0f * turnRadius * side * 1.1f || (std::fabs(deg) > 110.0f && distance < 8.0f)) {
    // Still rolling forward, it brakes first and reverses once below 0.5 m/s.
    in.throttle = speed > 0.5f ? 0.0f : -0.7f;
    in.brake = speed > 0.5f ? 1.0f : 0.0f;
    // In reverse the opposite lock swings the nose towards the point.
    in.steer = deg > 0 ? -1.0f : 1.0f;
    return in;
  }
  // Full lock from 25 degrees off; 10 degrees gives 0.4.
  in.steer = std::clamp(deg / 25.0f, -1.0f, 1.0f);
  // Slow for sharp turns.
  const float want = wantSpeed * std::clamp(1.2f - std::fabs(deg) / 90.0f, 0.25f, 1.0f);
  // Between 0.3 below and 1.5 above the wanted speed it coasts, which avoids flicking between
  // pedals.
  if (speed < want - 0.3f)
    in.throttle = std::clamp((want - speed) / 2.0f, 0.3f, 1.0f);
  else if (speed > want + 1.5f)
    in.brake = std::clamp((speed - want) / 4.0f, 0.2f, 1.0f);
  return in;
}

}  // namespace ct
