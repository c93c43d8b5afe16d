/*
 * Ties a collider's time in the physics world to its being enabled: OnEnable registers it,
 * OnDisable or the destructor takes it out.
 */
#include "runtime/physics/Collider.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/BulletRecords.h"
#include "runtime/physics/PhysicsWorld.h"

namespace ct {

// `record_` is left null, so a copy does not share the original's registration.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), center(other.center), friction(other.friction),
      bounciness(other.bounciness) {}

Collider::~Collider() {
  if (record_ && Engine::exists()) Engine::current().physics().remove(*this);
}

void Collider::OnEnable() { engine().physics().add(*this); }
void Collider::OnDisable() { engine().physics().remove(*this); }

Rigidbody* Collider::attachedRigidbody() const {
  // Without an attached body in the record, the nearest enabled one up the parents answers.
  if (record_ && record_->body) return record_->body->rigidbody;
  for (const Transform* at = &gameObject().transform(); at; at = at->parent())
    if (auto* rb = at->gameObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

}  // namespace ct
