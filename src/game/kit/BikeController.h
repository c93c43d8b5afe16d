#pragma once
#include "runtime/Component.h"

namespace ct {

class EngineSound;
class WheelVehicle;

// Rides a bike: turns the rider's inputs into its wheels' throttle, steering and brake.
// Switched off, or with `inputActive` cleared, the bike gets no push and holds still.
class BikeController : public Behaviour<BikeController> {
 public:
  // The bike controller created last in the scene.
  static BikeController* manager;

  bool inputActive = true;
  float accelFwd = 0, accelBack = 0;  // 0..1 each, set by the AI driver
  float steerInput = 0;               // -1..1
  float brakeInput = 0;               // 0..1

  // Silences the engine until the next scene.
  void Mute();

  void Awake() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  WheelVehicle* vehicle_ = nullptr;
  EngineSound* sound_ = nullptr;
};

}  // namespace ct
