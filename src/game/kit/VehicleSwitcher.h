#pragma once
#include <vector>

#include "runtime/Component.h"
#include "runtime/Weak.h"

namespace ct {

class VehicleCamera1;
class VehicleCamera2;
class GameObject;
class Speedometer;

// Hands the player's controls from one vehicle to the next (key Tab, or `Next` from a
// button): only the driven vehicle's AI driver is on, only the follow camera of its kind
// (bike or car) is on and follows it at the distance, height and angle its tuning gives,
// the speed display reads it, and the touch controls of its kind are shown.
class VehicleSwitcher : public Behaviour<VehicleSwitcher> {
 public:
  std::vector<Weak<GameObject>> vehicles;
  VehicleCamera1* bikeCamera = nullptr;
  VehicleCamera2* carCamera = nullptr;
  Speedometer* speedometer = nullptr;
  Weak<GameObject> bikeControls, carControls;

  void Next();
  std::size_t current() const { return current_; }

  void Start() override;
  void Update() override;

 private:
  void drive(std::size_t index);
  std::size_t current_ = 0;
};

}  // namespace ct
