/*
 * Passes throttle, steering and brake to the WheelVehicle on the same object at each physics step,
 * provided a CarRig is present and active. Otherwise, and on being disabled, it applies hold().
 */
#include "game/kit/CarController.h"

#include "game/kit/CarRig.h"
#include "game/kit/EngineSound.h"
#include "game/kit/WheelVehicle.h"
#include "runtime/GameObject.h"

namespace ct {

CarController* CarController::manager = nullptr;

void CarController::Awake() {
  manager = this;
  vehicle_ = gameObject().GetComponent<WheelVehicle>();
  sound_ = gameObject().GetComponent<EngineSound>();
  rig_ = gameObject().GetComponent<CarRig>();
}

void CarController::hold() {
  if (!vehicle_) return;
  // The vehicle keeps what was last written, so the push must be cleared as well as the brake
  // applied.
  vehicle_->throttle = vehicle_->steer = 0;
  vehicle_->brake = 1;
}

void CarController::FixedUpdate() {
  if (!vehicle_) return;
  if (!rig_ || !rig_->isActiveAndEnabled()) {
    hold();
    return;
  }
  vehicle_->throttle = throttleInput;
  vehicle_->steer = steerInput;
  vehicle_->brake = brakeInput;
}

void CarController::OnDisable() { hold(); }

void CarController::Mute() {
  if (sound_) sound_->Mute();
}

void CarController::OnDestroy() {
  if (manager == this) manager = nullptr;
}

}  // namespace ct
