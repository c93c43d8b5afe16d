#pragma once
#include "game/kit/DriveInput.h"

namespace ct {

class Rigidbody;

// Notices a driver pushing a vehicle that does not move (its nose in a wall, its tail in a
// kerb): stuck for 2 s, it backs off the other way for a moment, steering so that the nose
// swings toward where it wanted to go, and then tries again.
class Unstick {
 public:
  static constexpr float kStuckSeconds = 2.0f;
  static constexpr float kBackOffSeconds = 1.5f;

  // The input to use this frame: `wanted`, or the backing off while that lasts.
  DriveInput filter(const Rigidbody& body, const DriveInput& wanted, float deltaTime);
  bool backingOff() const { return backFor_ > 0; }
  void reset() { stuckFor_ = backFor_ = 0; }

 private:
  float stuckFor_ = 0, backFor_ = 0;
  DriveInput backOff_;
};

}  // namespace ct
