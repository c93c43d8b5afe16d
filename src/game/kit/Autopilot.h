#pragma once
#include "game/kit/Unstick.h"
#include "runtime/Math.h"

namespace ct {

class Engine;
class GameObject;

// Drives the player's vehicle (see AIDriver::player) toward a point through the same
// controls a player uses: the "Vertical" and "Horizontal" axes and the space key. Call
// `drive` once before each frame; it reports Arrived once the vehicle stands within
// `arriveRadius` of the point (measured on the ground plane). Stuck for 2 s (its nose in a
// wall), it backs off and tries again.
class Autopilot {
 public:
  enum class State { Driving, Arrived, NoVehicle };

  explicit Autopilot(Engine& engine, float arriveRadius = 2.0f) : engine_(engine), radius_(arriveRadius) {}
  ~Autopilot() { release(); }
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  State drive(const Vec3& target);
  // Toward an object. A solid one (a crate, a wall) cannot be reached at its centre: the
  // vehicle makes for the nearest point of its collider and arrives within `arriveRadius` of
  // that point. Triggers and bare objects are driven to as points.
  State drive(const GameObject& target);
  // Where `drive(target)` aims from `from`: the nearest point of a solid collider, else its position.
  static Vec3 aimPoint(const GameObject& target, const Vec3& from, bool* solid = nullptr);
  // Lets go of every control it holds.
  void release();
  // Ground distance from the vehicle to the last target.
  float distance() const { return distance_; }

 private:
  Engine& engine_;
  float radius_;
  float distance_ = 0;
  bool braking_ = false;
  Unstick unstick_;
  State approach(const Vec3& target, float arriveAt);
};

}  // namespace ct
