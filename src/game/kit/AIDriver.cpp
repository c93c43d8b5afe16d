/*
 * Turns player controls or a waypoint route into one DriveInput a frame and copies it to whichever
 * bike or car controller shares the object. Enabled drivers register in a common list, which
 * player() searches from the back to find the latest one in player mode. On a route, steerToward
 * proposes the input and unstick_ may replace it before feed passes it on.
 */
#include "game/kit/AIDriver.h"

#include <algorithm>

#include "game/kit/BikeController.h"
#include "game/kit/CarController.h"
#include "game/kit/WheelVehicle.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Rigidbody.h"

namespace ct {
namespace {
std::vector<AIDriver*>& switchedOn() {
  static std::vector<AIDriver*> drivers;
  return drivers;
}
}  // namespace

AIDriver* AIDriver::player() {
  auto& on = switchedOn();
  for (auto it = on.rbegin(); it != on.rend(); ++it)
    if ((*it)->mode == Mode::Player) return *it;
  return nullptr;
}

void AIDriver::OnEnable() { switchedOn().push_back(this); }

void AIDriver::OnDisable() {
  std::erase(switchedOn(), this);
  // Controllers keep the last values written to them, so zeros are fed here to stop old input from
  // acting on.
  unstick_.reset();
  feed({});
}

void AIDriver::Update() {
  if (mode == Mode::Player) {
    feed(playerControls(engine().input()));
    return;
  }
  auto* body = gameObject().GetComponent<Rigidbody>();
  std::erase_if(waypoints, [](const Weak<GameObject>& w) { return !w; });
  if (!body || waypoints.empty()) {
    feed({0, 0, 1});
    return;
  }
  // Destroyed waypoints have just been erased, so the index may be past the end: index 3 of 3
  // becomes 0 when looping, otherwise 2.
  if (next_ >= waypoints.size()) next_ = loopWaypoints ? 0 : waypoints.size() - 1;
  const Vec3 target = waypoints[next_]->transform().position();
  Vec3 to = target - body->position();
  to.y = 0;
  if (to.length() < reachRadius) {
    if (next_ + 1 < waypoints.size())
      ++next_;
    else if (loopWaypoints)
      next_ = 0;
    else {
      feed({0, 0, 1});
      return;
    }
  }
  auto* wheels = gameObject().GetComponent<WheelVehicle>();
  const DriveInput wanted = steerToward(*body, waypoints[next_]->transform().position(), cruiseKmh / 3.6f,
                                       wheels ? wheels->turnRadius() * 1.15f : 5.0f);
  feed(unstick_.filter(*body, wanted, engine().time().deltaTime));
}

void AIDriver::feed(const DriveInput& in) {
  last_ = in;
  if (auto* bike = gameObject().GetComponent<BikeController>()) {
    // The bike takes two non-negative pedals: throttle -0.7 becomes accelFwd 0 and accelBack 0.7.
    bike->accelFwd = std::max(0.0f, in.throttle);
    bike->accelBack = std::max(0.0f, -in.throttle);
    bike->steerInput = in.steer;
    bike->brakeInput = in.brake;
  }
  if (auto* car = gameObject().GetComponent<CarController>()) {
    car->throttleInput = in.throttle;
    car->steerInput = in.steer;
    car->brakeInput = in.brake;
  }
}

}  // namespace ct

