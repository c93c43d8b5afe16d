/*
 * Copies the rider's inputs to the WheelVehicle on the same object at each physics step, or zero
 * push and full brake while inputActive is off. Awake must have found that vehicle, otherwise
 * nothing is driven.
 */
#include "game/kit/BikeController.h"

#include <algorithm>

#include "game/kit/EngineSound.h"
#include "game/kit/WheelVehicle.h"
#include "runtime/GameObject.h"

namespace ct {

BikeController* BikeController::manager = nullptr;

void BikeController::Awake() {
  manager = this;
  vehicle_ = gameObject().GetComponent<WheelVehicle>();
  sound_ = gameObject().GetComponent<EngineSound>();
}

void BikeController::FixedUpdate() {
  if (!vehicle_) return;
  if (!inputActive) {
    vehicle_->throttle = vehicle_->steer = 0;
    vehicle_->brake = 1;
    return;
  }
  // The pedals oppose each other: forward 1 with back 0.3 leaves 0.7.
  vehicle_->throttle = std::clamp(accelFwd, 0.0f, 1.0f) - std::clamp(accelBack, 0.0f, 1.0f);
  vehicle_->steer = steerInput;
  vehicle_->brake = brakeInput;
}

void BikeController::OnDisable() {
  if (!vehicle_) return;
  vehicle_->throttle = vehicle_->steer = 0;
  vehicle_->brake = 1;
}

void BikeController::Mute() {
  if (sound_) sound_->Mute();
}

void BikeController::OnDestroy() {
  // A newer controller may have taken the slot, and it must keep it.
  if (manager == this) manager = nullptr;
}

}  // namespace ct
