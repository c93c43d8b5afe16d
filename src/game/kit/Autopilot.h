#pragma once
#include "runtime/Math.h"

namespace ct {

class Engine;

// Drives the player's vehicle (see AIDriver::player) toward a point through the same
// controls a player uses: the "Vertical" and "Horizontal" axes and the space key. Call
// `drive` once before each frame; it reports Arrived once the vehicle stands within
// `arriveRadius` of the point (measured on the ground plane).
class Autopilot {
 public:
  enum class State { Driving, Arrived, NoVehicle };

  explicit Autopilot(Engine& engine, float arriveRadius = 2.0f) : engine_(engine), radius_(arriveRadius) {}
  ~Autopilot() { release(); }
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  State drive(const Vec3& target);
  // Lets go of every control it holds.
  void release();
  // Ground distance from the vehicle to the last target.
  float distance() const { return distance_; }

 private:
  Engine& engine_;
  float radius_;
  float distance_ = 0;
  bool braking_ = false;
};

}  // namespace ct
