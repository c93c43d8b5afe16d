#pragma once
#include "runtime/Component.h"

namespace ct {

class CarRig;
class EngineSound;
class WheelVehicle;

// Drives a car through its car rig: throttle (negative reverses), steering and brake.
class CarController : public Behaviour<CarController> {
 public:
  // The car controller created last in the scene.
  static CarController* manager;

  float throttleInput = 0;  // -1..1
  float steerInput = 0;     // -1..1
  float brakeInput = 0;     // 0..1

  // Silences the engine until the next scene.
  void Mute();

  void Awake() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void hold();
  WheelVehicle* vehicle_ = nullptr;
  EngineSound* sound_ = nullptr;
  CarRig* rig_ = nullptr;
};

}  // namespace ct
