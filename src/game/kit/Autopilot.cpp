#include "game/kit/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "game/kit/AIDriver.h"
#include "game/kit/DriveInput.h"
#include "game/kit/WheelVehicle.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"

namespace ct {

Vec3 Autopilot::aimPoint(const GameObject& target, const Vec3& from, bool* solid) {
  if (solid) *solid = false;
  const Transform& t = target.transform();
  if (auto* box = target.GetComponent<BoxCollider>(); box && box->isActiveAndEnabled() && !box->isTrigger) {
    // The vehicle's position in the box's own axes, held inside the box, and back.
    const Vec3 scale = t.lossyScale();
    const Vec3 half{std::fabs(box->size.x * scale.x) * 0.5f, std::fabs(box->size.y * scale.y) * 0.5f,
                    std::fabs(box->size.z * scale.z) * 0.5f};
    const Vec3 centre = t.position() + t.rotation().rotate(box->center.scaled(scale));
    const Vec3 local = t.rotation().inverse().rotate(from - centre);
    const Vec3 held{std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
                    std::clamp(local.z, -half.z, half.z)};
    if (solid) *solid = true;
    return centre + t.rotation().rotate(held);
  }
  if (auto* ball = target.GetComponent<SphereCollider>(); ball && ball->isActiveAndEnabled() && !ball->isTrigger) {
    const Vec3 scale = t.lossyScale();
    const float r = std::fabs(ball->radius) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const Vec3 centre = t.position() + t.rotation().rotate(ball->center.scaled(scale));
    const Vec3 out = from - centre;
    if (solid) *solid = true;
    return out.length() > r ? centre + out * (r / out.length()) : from;
  }
  return t.position();
}

Autopilot::State Autopilot::drive(const GameObject& target) {
  AIDriver* driver = AIDriver::player();
  Rigidbody* body = driver ? driver->gameObject().GetComponent<Rigidbody>() : nullptr;
  if (!body) return drive(target.transform().position());
  bool solid = false;
  const Vec3 aim = aimPoint(target, body->position(), &solid);
  // Next to a solid the vehicle's own length keeps its centre off the surface: it arrives
  // once within the radius of it, touching or blocked there.
  return approach(aim, solid ? radius_ : radius_ * 0.5f);
}

Autopilot::State Autopilot::drive(const Vec3& target) { return approach(target, radius_ * 0.5f); }

Autopilot::State Autopilot::approach(const Vec3& target, float arriveAt) {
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
  if (distance_ <= std::max(radius_, arriveAt) && body->speed() < 0.3f) {
    release();
    return State::Arrived;
  }
  // A point: it aims for the middle of the circle and brakes from halfway in, so it stops well inside.
  if (distance_ <= arriveAt || (braking_ && distance_ <= std::max(radius_, arriveAt))) {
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
  const float want = std::clamp((distance_ - arriveAt) * 0.9f + 1.0f, 1.2f, 14.0f);
  auto* wheels = driver->gameObject().GetComponent<WheelVehicle>();
  const DriveInput in = unstick_.filter(
      *body, steerToward(*body, target, want, wheels ? wheels->turnRadius() * 1.15f : 5.0f), engine_.time().deltaTime);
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
