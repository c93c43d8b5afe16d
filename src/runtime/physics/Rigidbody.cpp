/*
 * Gives game code one way to push, read and place a body, whether or not Bullet holds it yet.
 * Nearly every method first asks `live` for the Bullet body. When there is one, the call goes
 * straight to it; when there is none, velocities and pushes collect in the pending fields, and
 * poses are read from the transform. Enabling hands the body to the physics world, and disabling
 * or destruction takes it out.
 */
#include "runtime/physics/Rigidbody.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/BulletRecords.h"
#include "runtime/physics/PhysicsWorld.h"

namespace ct {

using physics::bt;
using physics::ours;

btRigidBody* live(physics::BodyRecord* record);

// A copy is a new body: it joins the world when it is enabled.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour<Rigidbody>(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      continuousCollision(other.continuousCollision),
      constraints(other.constraints) {}

Rigidbody::~Rigidbody() {
  // A body can outlive the engine at shutdown, so the engine is looked up only while one exists.
  if (record_ && Engine::exists()) Engine::current().physics().remove(*this);
}

void Rigidbody::OnEnable() { engine().physics().add(*this); }
void Rigidbody::OnDisable() { engine().physics().remove(*this); }

// Null in two cases: there is no record, or the record holds no Bullet body. Callers must test the
// result.
btRigidBody* live(physics::BodyRecord* record) { return record ? record->body.get() : nullptr; }

Vec3 Rigidbody::velocity() const {
  if (auto* b = live(record_)) return ours(b->getLinearVelocity());
  return pendingVelocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
  // Kept even when a Bullet body exists, so the pending value is the last one asked for.
  pendingVelocity_ = v;
  if (auto* b = live(record_)) {
    // Bullet's setter does not apply the per-axis factor itself; without this product a locked
    // axis would start moving.
    b->setLinearVelocity(bt(v) * b->getLinearFactor());
    // Bullet does not move a sleeping body, so a new velocity would have no effect without waking
    // it.
    b->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (auto* b = live(record_)) return ours(b->getAngularVelocity());
  return pendingAngular_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  pendingAngular_ = w;
  if (auto* b = live(record_)) {
    b->setAngularVelocity(bt(w) * b->getAngularFactor());
    b->activate(true);
  }
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  // Linear velocity plus spin cross arm: turning at 2 rad/s about +y, a point 3 m out along +x
  // gains 6 m/s along -z.
  if (auto* b = live(record_)) return ours(b->getVelocityInLocalPoint(bt(worldPoint) - b->getCenterOfMassPosition()));
  return pendingVelocity_;
}

Vec3 Rigidbody::position() const {
  if (auto* b = live(record_)) return ours(b->getWorldTransform().getOrigin());
  return gameObject().transform().position();
}

Quat Rigidbody::rotation() const {
  if (auto* b = live(record_)) return ours(b->getWorldTransform().getRotation());
  return gameObject().transform().rotation();
}

// Not in the world yet but on its way there (enabled on an active object), and movable.
bool Rigidbody::holdsPushes() const {
  // Pushes on a body that fails this test are dropped, not saved for later.
  return enabled() && gameObject().activeInHierarchy() && !isKinematic && mass > 0 &&
         constraints != RigidbodyConstraints::FreezeAll;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  auto* b = live(record_);
  if (!b) {
    if (!holdsPushes()) return;
    const bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    // Pending pushes are stored with the mass already multiplied in: an acceleration of 10 on a
    // mass of 2 is kept as a force of 20.
    const Vec3 f = force * (perMass ? mass : 1.0f);
    // Forces and impulses are summed apart because a force acts over the step's length, while an
    // impulse changes velocity at once.
    Vec3& to = mode == ForceMode::Force || mode == ForceMode::Acceleration ? pendingForce_ : pendingImpulse_;
    to = to + f;
    return;
  }
  // Bullet gives immovable bodies an inverse mass of zero; leaving here also keeps the division
  // below valid.
  if (b->getInvMass() == 0) return;
  const btVector3 f = bt(force);
  const float m = 1.0f / b->getInvMass();
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    case ForceMode::Acceleration: b->applyCentralForce(f * m); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(f * m); break;
  }
  b->activate();
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  auto* b = live(record_);
  if (!b) {
    if (!holdsPushes()) return;
    const bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    const Vec3 f = force * (perMass ? mass : 1.0f);
    // Arm cross force, with the transform's position as pivot: an arm of 2 along z and a force of
    // 3 along x twist by 6 about y.
    const Vec3 twist = (worldPoint - gameObject().transform().position()).cross(f);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
      pendingForce_ = pendingForce_ + f;
      pendingTorque_ = pendingTorque_ + twist;
    } else {
      pendingImpulse_ = pendingImpulse_ + f;
      pendingTwist_ = pendingTwist_ + twist;
    }
    return;
  }
  if (b->getInvMass() == 0) return;
  // Bullet wants the offset from the centre of mass in world axes, not a world point.
  const btVector3 arm = bt(worldPoint) - b->getCenterOfMassPosition();
  const float m = 1.0f / b->getInvMass();
  const btVector3 f = bt(force) * (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? m : 1.0f);
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    b->applyForce(f, arm);
  else
    b->applyImpulse(f, arm);
  b->activate();
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  auto* b = live(record_);
  if (!b) {
    if (!holdsPushes()) return;
    // Force and Acceleration add to the lasting torque, Impulse and VelocityChange to the one-off
    // twist.
    Vec3& to = mode == ForceMode::Force || mode == ForceMode::Acceleration ? pendingTorque_ : pendingTwist_;
    to = to + torque;
    return;
  }
  if (b->getInvMass() == 0) return;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    b->applyTorque(bt(torque));
  else
    b->applyTorqueImpulse(bt(torque));
  b->activate();
}

// Only the transform is written here; the world picks the pose up at its next step. A body moved
// that way keeps its velocity, so both velocities are cleared separately.
void Rigidbody::Teleport(const Vec3& position, const Quat& rotation) {
  Transform& t = gameObject().transform();
  t.setPosition(position);
  t.setRotation(rotation);
  setVelocity({});
  setAngularVelocity({});
}

bool Rigidbody::IsSleeping() const {
  auto* b = live(record_);
  // A body that is not live counts as awake.
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (auto* b = live(record_)) b->activate(true);
}

}  // namespace ct

namespace ct {

void Rigidbody::Sleep() {
  auto* b = live(record_);
  if (!b || b->isStaticOrKinematicObject()) return;
  // Motion and gathered forces are cleared before the state changes, so nothing left over moves
  // the body when it wakes.
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->clearForces();
  b->setActivationState(ISLAND_SLEEPING);
}

}  // namespace ct
