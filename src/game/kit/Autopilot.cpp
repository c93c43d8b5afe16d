#include "game/kit/Autopilot.h"

#include <algorithm>

#include "game/kit/AIDriver.h"
#include "game/kit/DriveInput.h"
#include "game/kit/WheelVehicle.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Rigidbody.h"

namespace ct {

Autopilot::State Autopilot::drive(const Vec3& target) {
  AIDriver* driver = AIDriver::player();
  Rigidbody* body = driver ? driver->gameObject().GetComponent<Rigidbody>() : nullptr;
  if (!body) {
    release();
    return State::NoVehicle;
  }
  Vec3 to = target - body->position();
  to.y = 0;
  distance_ = to.length();
  Input& input = engine_.input();
  // Standing within the circle is arriving, however it came to stand (a level may hold it).
  if (distance_ <= radius_ && body->speed() < 0.3f) {
    release();
    return State::Arrived;
  }
  // It aims for the middle of the circle and brakes from halfway in, so it stops well inside.
  if (distance_ <= radius_ * 0.5f || (braking_ && distance_ <= radius_)) {
    input.setAxis("Vertical", 0);
    input.setAxis("Horizontal", 0);
    input.setAxis("Brake", 0);
    if (!braking_) input.pressKey("space");
    braking_ = true;
    if (body->speed() < 0.3f) {
      release();
      return State::Arrived;
    }
    return State::Driving;
  }
  if (braking_) {
    input.releaseKey("space");
    braking_ = false;
  }
  // Slower the closer it gets, so that it can stop inside the circle.
  const float want = std::clamp((distance_ - radius_ * 0.5f) * 0.9f + 1.0f, 1.2f, 14.0f);
  auto* wheels = driver->gameObject().GetComponent<WheelVehicle>();
  const DriveInput in = steerToward(*body, target, want, wheels ? wheels->turnRadius() * 1.15f : 5.0f);
  input.setAxis("Vertical", in.throttle);
  input.setAxis("Horizontal", in.steer);
  input.setAxis("Brake", in.brake);
  return State::Driving;
}

void Autopilot::release() {
  if (!Engine::exists()) return;
  Input& input = engine_.input();
  input.setAxis("Vertical", 0);
  input.setAxis("Horizontal", 0);
  input.setAxis("Brake", 0);
  if (braking_) input.releaseKey("space");
  braking_ = false;
}

}  // namespace ct
