#pragma once
#include <vector>

#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/Weak.h"

namespace ct {

class GameObject;
class Rigidbody;

// A vehicle on ray-cast wheels: each wheel looks down for the ground, a spring-damper
// holds the body up, and friction at the contact drives, brakes and turns it. The forces
// of one step are shared among the wheels on the ground, so their sum never overshoots
// (a full-size stopping force at every wheel makes a vehicle at rest creep and shake).
// A vehicle with no input that has come to rest is put to sleep and stays exactly still.
class WheelVehicle : public Behaviour<WheelVehicle> {
 public:
  struct Wheel {
    Vec3 mount;             // where the suspension is fixed, in the body's axes
    float radius = 0.33f;
    bool steers = false;
    bool driven = false;
    Weak<GameObject> visual;  // spun and steered to match
    // State of the last step.
    bool grounded = false;
    float compression = 0;
    float spin = 0;
  };
  std::vector<Wheel> wheels;
  float suspensionTravel = 0.25f;
  float topSpeed = 22;       // m/s forward; reverse is a third of it
  float accel = 6;           // m/s^2 at full throttle from rest
  float brakeDecel = 9;
  float steerDeg = 30;
  float grip = 1.0f;
  bool keepUpright = false;  // two-wheelers: the body is held level, the frame leans
  float leanDeg = 25;
  Weak<GameObject> leanFrame;  // the visual part that leans into turns

  // Inputs of the controller, held until changed.
  float throttle = 0;  // -1 (reverse) .. 1
  float steer = 0;     // -1 (left) .. 1 (right)
  float brake = 0;     // 0 .. 1

  float speed() const;       // m/s along the ground, signed: negative in reverse
  float speedKmh() const;    // always >= 0
  float engineLoad() const;  // 0 (idle) .. 1 (top speed), for the engine's pitch
  int groundedWheels() const;
  // The radius of the circle it drives at full lock, slowly.
  float turnRadius() const;
  bool upsideDown() const { return tippedFor_ > 0; }

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  // A copied vehicle spins its own wheels and leans its own frame.
  void Remap(const CloneMap& map) override;

 private:
  void applyWheels(Rigidbody& body, float dt);
  void holdUpright(Rigidbody& body);
  void rightIfTipped(Rigidbody& body, float dt);
  void sleepWhenSettled(Rigidbody& body, float dt);

  Rigidbody* body_ = nullptr;
  float forwardSpeed_ = 0;
  float steerAngle_ = 0;
  float tippedFor_ = 0;
  float calmFor_ = 0;
  float lean_ = 0;
};

}  // namespace ct
