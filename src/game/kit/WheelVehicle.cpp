#include "game/kit/WheelVehicle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/Rigidbody.h"

namespace ct {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

Vec3 normalized(const Vec3& v) {
  const float l = v.length();
  return l > 1e-6f ? v * (1.0f / l) : Vec3{};
}

float clampUnit(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

Quat axisAngle(const Vec3& axis, float radians) {
  const float s = std::sin(radians * 0.5f);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(radians * 0.5f)};
}

}  // namespace

void WheelVehicle::Awake() { body_ = gameObject().GetComponent<Rigidbody>(); }

void WheelVehicle::Remap(const CloneMap& map) {
  leanFrame = map.map(leanFrame.get());
  for (auto& w : wheels) w.visual = map.map(w.visual.get());
}

float WheelVehicle::speed() const { return forwardSpeed_; }
float WheelVehicle::speedKmh() const { return body_ ? body_->speed() * 3.6f : 0.0f; }
float WheelVehicle::engineLoad() const {
  return topSpeed > 0 ? std::clamp(std::fabs(forwardSpeed_) / topSpeed, 0.0f, 1.0f) : 0.0f;
}

float WheelVehicle::turnRadius() const {
  float front = 0, back = 0;
  for (const auto& w : wheels) {
    front = std::max(front, w.mount.z);
    back = std::min(back, w.mount.z);
  }
  const float lock = std::tan(std::clamp(steerDeg, 5.0f, 60.0f) * kDegToRad);
  return std::max(1.5f, (front - back) / lock);
}

int WheelVehicle::groundedWheels() const {
  return static_cast<int>(std::count_if(wheels.begin(), wheels.end(), [](const Wheel& w) { return w.grounded; }));
}

void WheelVehicle::FixedUpdate() {
  if (!body_ || !body_->isActiveAndEnabled() || body_->constraints == RigidbodyConstraints::FreezeAll) return;
  const float dt = engine().time().deltaTime;
  throttle = clampUnit(throttle);
  steer = clampUnit(steer);
  brake = std::isfinite(brake) ? std::clamp(brake, 0.0f, 1.0f) : 0.0f;
  const bool input = std::fabs(throttle) > 0.01f;
  if (body_->IsSleeping() && !input) return;
  if (input) body_->WakeUp();
  applyWheels(*body_, dt);
  if (keepUpright) holdUpright(*body_);
  rightIfTipped(*body_, dt);
  sleepWhenSettled(*body_, dt);
}

void WheelVehicle::applyWheels(Rigidbody& body, float dt) {
  const Vec3 origin = body.position();
  const Quat rot = body.rotation();
  const Vec3 up = rot.rotate({0, 1, 0}), forward = rot.rotate({0, 0, 1});
  const float mass = body.mass;
  forwardSpeed_ = body.velocity().dot(forward);

  // Look for the ground under every wheel first: the forces are shared among those that touch.
  struct Contact {
    Vec3 point, normal;
    float distance = 0;
  };
  std::vector<Contact> contacts(wheels.size());
  int grounded = 0, drivenGrounded = 0;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    Wheel& w = wheels[i];
    const Vec3 mount = origin + rot.rotate(w.mount);
    auto hit = Physics::RaycastIgnoring(body, mount, up * -1.0f, suspensionTravel + w.radius);
    w.grounded = hit && hit->normal.dot(up) > 0.3f;
    if (!w.grounded) {
      w.compression = 0;
      continue;
    }
    contacts[i] = {hit->point, hit->normal, hit->distance};
    ++grounded;
    if (w.driven) ++drivenGrounded;
  }
  const float speedFraction = topSpeed > 0 ? std::min(1.0f, std::fabs(forwardSpeed_) / topSpeed) : 0.0f;
  steerAngle_ = steer * steerDeg * kDegToRad * (1.0f - 0.65f * speedFraction);
  if (grounded == 0) return;

  const float share = mass / static_cast<float>(grounded);
  // Springs that hold the body at 40 % of their travel, damped just short of bouncing.
  const float rest = suspensionTravel * 0.4f;
  const float stiffness = share * kGravity / rest;
  const float damping = 2.0f * 0.9f * std::sqrt(stiffness * share);
  const bool coasting = std::fabs(throttle) < 0.01f;
  const bool reversing = throttle < -0.01f && forwardSpeed_ < 0.5f;
  const float wantBrake = std::max(brake, (throttle < -0.01f && forwardSpeed_ > 0.5f) ||
                                                  (throttle > 0.01f && forwardSpeed_ < -0.5f)
                                              ? std::fabs(throttle)
                                              : 0.0f);

  for (std::size_t i = 0; i < wheels.size(); ++i) {
    Wheel& w = wheels[i];
    if (!w.grounded) continue;
    const Contact& c = contacts[i];
    const float compression = std::max(0.0f, suspensionTravel + w.radius - c.distance);
    w.compression = compression;
    const Vec3 mount = origin + rot.rotate(w.mount);
    // How fast the spring closes, from the mount's own motion (a first contact has no history).
    const float compressionSpeed = -body.GetPointVelocity(mount).dot(up);
    const float load = std::max(0.0f, stiffness * compression + damping * compressionSpeed);
    body.AddForceAtPosition(up * load, mount);

    // Friction acts at the body's height so that turning does not roll it over, and is
    // measured there too, so that the body's pitching is not taken for sliding.
    const Vec3 at = c.point + up * (origin - c.point).dot(up);
    const Vec3 wheelForward = w.steers ? axisAngle(up, steerAngle_).rotate(forward) : forward;
    const Vec3 along = normalized(wheelForward - c.normal * wheelForward.dot(c.normal));
    const Vec3 side = normalized(c.normal.cross(along));
    const Vec3 v = body.GetPointVelocity(at);
    const float vSide = v.dot(side), vAlong = v.dot(along);
    const float limit = grip * kGravity * share * 1.2f;

    // Half of the slip goes each step: cancelling all of it at every wheel overshoots and shakes.
    // The pull of gravity along a slope is held as well, or a parked vehicle would creep.
    const Vec3 gravity{0, -kGravity, 0};
    const float lateral = std::clamp(-0.5f * vSide * share / dt - gravity.dot(side) * share, -limit, limit);
    float longitudinal = 0;
    if (w.driven && drivenGrounded > 0 && !coasting && wantBrake == 0) {
      const float cap = reversing ? topSpeed / 3 : topSpeed;
      const float headroom = std::clamp(1.0f - std::fabs(forwardSpeed_) / cap, 0.0f, 1.0f);
      longitudinal = throttle * accel * mass * std::sqrt(headroom) / static_cast<float>(drivenGrounded);
    }
    // Stopping forces never push past standing still, whatever the sign of a tiny speed.
    const float stopAll = -0.5f * vAlong * share / dt - gravity.dot(along) * share;
    if (wantBrake > 0) {
      const float most = brakeDecel * share * wantBrake;
      longitudinal += std::clamp(stopAll, -most, most);
    } else if (coasting) {
      // Engine braking slows a coasting vehicle; near standstill the hold stops it.
      const float hold = std::fabs(vAlong) < 1.0f ? 0.6f * kGravity * share : 0.15f * kGravity * share;
      longitudinal += std::clamp(stopAll, -hold, hold);
    }
    longitudinal = std::clamp(longitudinal, -limit * 1.5f, limit * 1.5f);
    body.AddForceAtPosition(along * longitudinal + side * lateral, at);
    w.spin += vAlong * dt / std::max(0.05f, w.radius);
  }
}

void WheelVehicle::holdUpright(Rigidbody& body) {
  const Quat rot = body.rotation();
  const Vec3 forward = rot.rotate({0, 0, 1}), right = rot.rotate({1, 0, 0});
  const float roll = std::asin(std::clamp(right.y, -1.0f, 1.0f));
  const float rate = body.angularVelocity().dot(forward);
  const float inertia = body.mass * 0.12f;
  body.AddTorque(forward * (-inertia * (60.0f * roll + 12.0f * rate)));
}

void WheelVehicle::rightIfTipped(Rigidbody& body, float dt) {
  const Vec3 up = body.rotation().rotate({0, 1, 0});
  if (up.y > 0.3f) {
    tippedFor_ = 0;
    return;
  }
  tippedFor_ += dt;
  if (tippedFor_ < 2.0f) return;
  // On its side or roof for 2 s: stand it up where it lies, facing the way it pointed.
  const Vec3 forward = body.rotation().rotate({0, 0, 1});
  const float yaw = std::atan2(forward.x, forward.z) / kDegToRad;
  body.Teleport(body.position() + Vec3{0, 1.0f, 0}, Quat::euler(0, yaw, 0));
  tippedFor_ = 0;
}

void WheelVehicle::sleepWhenSettled(Rigidbody& body, float dt) {
  const bool calm = std::fabs(throttle) < 0.01f && groundedWheels() == static_cast<int>(wheels.size()) &&
                    body.speed() < 0.05f && body.angularVelocity().length() < 0.05f;
  calmFor_ = calm ? calmFor_ + dt : 0.0f;
  if (calmFor_ >= 0.5f) {
    body.Sleep();
    calmFor_ = 0;
  }
}

void WheelVehicle::Update() {
  const float target = keepUpright ? -steer * leanDeg * std::min(1.0f, std::fabs(forwardSpeed_) / 8.0f) : 0.0f;
  lean_ += (target - lean_) * std::min(1.0f, engine().time().deltaTime * 6.0f);
  if (auto* frame = leanFrame.get()) frame->transform().localRotation = Quat::euler(0, 0, lean_);
  for (auto& w : wheels) {
    auto* visual = w.visual.get();
    if (!visual) continue;
    const float steerYaw = w.steers ? steerAngle_ / kDegToRad : 0.0f;
    // Wheels are cylinders lying on their side (rolled 90 degrees); spin turns them about the axle.
    visual->transform().localRotation =
        Quat::euler(0, steerYaw, 0) * Quat::euler(w.spin / kDegToRad, 0, 0) * Quat::euler(0, 0, 90);
  }
}

}  // namespace ct
