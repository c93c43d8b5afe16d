/*
 * Transform, name, engine and timed work are reached through owner_, so those calls need a
 * component already attached to an object; the enabled flag can be set before that.
 */
#include "runtime/Component.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {

// Each component makes its own token, copies included, so a copy does not share the original's.
Component::Component() : token_(std::make_shared<const bool>(true)) {}

// A copy belongs to no object yet and has not woken; only the configured fields come along.
Component::Component(const Component& other)
    : usesUpdate_(other.usesUpdate_),
      usesLateUpdate_(other.usesLateUpdate_),
      usesFixedUpdate_(other.usesFixedUpdate_),
      token_(std::make_shared<const bool>(true)),
      enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
const std::string& Component::name() const { return owner_->name; }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // A component without an owner has no engine to tell, so only the flag changes.
  if (owner_) engine().refresh(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::StartCoroutine(Routine routine) { engine().startRoutine(*this, std::move(routine)); }
void Component::Invoke(float seconds, std::function<void()> call) { engine().invoke(*this, seconds, std::move(call)); }
void Component::StopAllCoroutines() { engine().stopRoutines(*this); }

}  // namespace ct
