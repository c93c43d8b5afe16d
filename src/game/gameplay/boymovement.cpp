/*
 * Walks a delivery boy to the customer's spot and hands over. Touching an object tagged
 * "pizamanstop" ends the walk and starts "handoff"; the "Give" animation event then makes the
 * customer receive. A second later the delivery is counted and this object is destroyed.
 */
#include "game/gameplay/boymovement.h"

#include "game/gameplay/Facing.h"
#include "game/gameplay/GameManager.h"
#include "runtime/animation/Animator.h"
#include "game/gameplay/idlescript.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Collision.h"

namespace ct {
namespace {

// The customer is taken to be the spot's first child; an empty spot gives null.
Animator* customerAnimator(Transform* spot) {
  if (!spot || spot->childCount() == 0) return nullptr;
  return spot->GetChild(0).gameObject().GetComponent<Animator>();
}

}  // namespace

void boymovement::Start() {
  anim = gameObject().GetComponent<Animator>();
  stop = false;
}

void boymovement::Update() {
  if (!stop && target) {
    Transform& self = transform();
    const Vec3 here = self.position();
    const Vec3 goal = target->position();
    const Vec3 facing{goal.x - here.x, 0, goal.z - here.z};
    // Standing on the goal leaves no direction to face, so the rotation is kept.
    if (facing.length() > 1e-4f) self.setRotation(yawTowards(facing));
    const Vec3 to = goal - here;
    const float distance = to.length();
    const float step = speed * engine().time().deltaTime;
    // Lands on the goal rather than overshooting: with 0.03 left and a step of 0.05 it goes
    // straight there. This also avoids dividing by zero.
    self.setPosition(distance <= step || distance < 1e-6f ? goal : here + to * (step / distance));
    if (anim) anim->Play("walk");
  } else if (stop && anim) {
    anim->Play("handoff");
  }
  // Set after the turn above, so piza does not turn with the walker.
  if (piza) piza->transform().setRotation(Quat::identity());
}

void boymovement::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject) reached(*collision.gameObject);
}

// The stop in front of a customer is usually a trigger, which reports no collision.
void boymovement::OnTriggerEnter(GameObject& other) { reached(other); }

void boymovement::reached(GameObject& other) {
  if (other.tag == "pizamanstop") stop = true;
}

void boymovement::Remap(const CloneMap& map) {
  anim = map.map(anim);
  piza = map.map(piza);
}

bool boymovement::OnAnimationEvent(std::string_view operation) {
  return callOperation(*this, operation, {{"Give", &boymovement::Give}});
}

void boymovement::Give() {
  if (auto* customer = customerAnimator(target)) customer->Play("receive");
  Invoke(1.0f, [this] { call_delivery_checker(); });
}

void boymovement::call_delivery_checker() {
  // The customer and this object are cleared even when no manager exists to count the delivery.
  if (auto* manager = GameManager::Ins.get()) manager->no_of_delivery_checker();
  if (target && target->childCount() > 0)
    if (auto* customer = target->GetChild(0).gameObject().GetComponent<idlescript>()) customer->destroy = true;
  engine().Destroy(gameObject());
}

}  // namespace ct
