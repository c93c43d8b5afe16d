#pragma once

namespace ct {

class Engine;
class Input;
struct Vec3;
class Rigidbody;

// What a driver asks of a vehicle in one frame.
struct DriveInput {
  float throttle = 0;  // -1 (reverse) .. 1
  float steer = 0;     // -1 (left) .. 1 (right)
  float brake = 0;     // 0 .. 1
};

// The player's controls together: the "Vertical" and "Horizontal" axes (arrows, WASD, the
// gamepad's left stick), the "Brake" axis (a gamepad trigger) and the space key, and the
// on-screen hold buttons.
DriveInput playerControls(const Input& input);

// Steering and pedals that take a vehicle toward a point at about `wantSpeed` m/s. A point
// inside the vehicle's turning circle (`turnRadius`) cannot be reached going forward: it
// backs out, steering the other way, until the point can be.
DriveInput steerToward(const Rigidbody& body, const Vec3& target, float wantSpeed, float turnRadius = 5.0f);

}  // namespace ct
