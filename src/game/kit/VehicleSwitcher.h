#pragma once
#include <vector>

#include "runtime/Component.h"
#include "runtime/Weak.h"

namespace ct {

class ChaseCamera;
class GameObject;
class Speedometer;

// Hands the player's controls from one vehicle to the next (key Tab, or `Next` from a
// button): only the driven vehicle's AI driver is on, the camera and the speed display
// follow it, and the touch controls of its kind are shown.
class VehicleSwitcher : public Behaviour<VehicleSwitcher> {
 public:
  std::vector<Weak<GameObject>> vehicles;
  ChaseCamera* camera = nullptr;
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
