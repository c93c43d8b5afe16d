#pragma once
#include "runtime/Component.h"
#include "runtime/Math.h"

namespace ct {

namespace physics {
struct BodyRecord;
}

// Axes a body may not move along or turn about; the bit values are the ones level data uses.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool has(RigidbodyConstraints set, RigidbodyConstraints axis) {
  return (static_cast<int>(set) & static_cast<int>(axis)) == static_cast<int>(axis);
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A body the physics world moves. Its colliders are those on its object and on children
// that have no body of their own. The fields take effect at the next fixed step; a body
// whose transform is set from outside is moved there (keeping its velocity).
class Rigidbody : public Behaviour<Rigidbody> {
 public:
  float mass = 1.0f;
  float drag = 0.0f;          // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  bool useGravity = true;
  bool isKinematic = false;   // moved by its transform only, pushes others
  // Swept tests against walls and checkpoints for fast bodies.
  bool continuousCollision = true;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // radians per second, world axes
  void setAngularVelocity(const Vec3& w);
  float speed() const { return velocity().length(); }
  // Velocity of the body's material at a world point.
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  // The pose of the last fixed step (the transform shows a pose between the last two).
  Vec3 position() const;
  Quat rotation() const;

  // Given before the body's first step, a push is kept and applied at that step.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // Puts the body at a pose at once, standing still.
  void Teleport(const Vec3& position, const Quat& rotation);

  bool IsSleeping() const;
  void WakeUp();
  // Stops it and lets it rest until something touches or pushes it.
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct physics::BodyRecord;
  friend class PhysicsWorld;
  // Whether a push now would be kept for the body's first step.
  bool holdsPushes() const;
  physics::BodyRecord* record_ = nullptr;
  Vec3 pendingVelocity_, pendingAngular_;
  // Pushes given before the body's first step, as central force and impulse and their twists.
  Vec3 pendingForce_, pendingImpulse_, pendingTorque_, pendingTwist_;
};

}  // namespace ct
