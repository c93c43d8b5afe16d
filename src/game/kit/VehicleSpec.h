#pragma once
#include <string>

#include "runtime/Math.h"

namespace ct {

enum class VehicleKind { Bike, Car };

// One vehicle's tuning, as assets/vehicles.xml lists it. The list's order is the vehicle
// index the garage saves and the level reads.
struct VehicleSpec {
  std::string name = "Vehicle";
  VehicleKind kind = VehicleKind::Bike;
  float topSpeedKmh = 80;
  float accel = 6;          // m/s^2 at full throttle from rest
  float brakeDecel = 9;     // m/s^2 at full brake
  float steerDeg = 30;      // wheel angle at full lock, at low speed
  float grip = 1.0f;        // side friction, times gravity
  float mass = 180;
  Color color{0.85f, 0.15f, 0.1f, 1};
  // Follow camera for this vehicle.
  float cameraDistance = 6, cameraHeight = 2.5f, cameraAngle = 0;
  // The garage's stat bars, 0 to 1.
  float speedBar = 0.5f, brakeTorqueBar = 0.5f, sensitivityBar = 0.5f;
};

}  // namespace ct
