/*
 * Finds the object tagged Pizza and, on the animation event "Take", hangs it on the hand. Update
 * repeats the search while the weak handle is empty, so an order that appears later is still
 * found.
 */
#include "game/gameplay/idlescript.h"

#include "game/gameplay/GameManager.h"
#include "runtime/animation/Animator.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {

void idlescript::Start() { anim = gameObject().GetComponent<Animator>(); }

void idlescript::Update() {
  if (!pizza) pizza = engine().FindWithTag("Pizza");
  if (destroy) engine().Destroy(gameObject());
}

void idlescript::Remap(const CloneMap& map) {
  hand = map.map(hand);
  pizza = map.map(pizza.get());
}

bool idlescript::OnAnimationEvent(std::string_view operation) {
  return callOperation(*this, operation, {{"Take", &idlescript::Take}});
}

void idlescript::Take() {
  if (GameObject* order = pizza.get(); order && hand) {
    order->transform().SetParent(&hand->transform(), true);
    // Comes after the reparenting because a local position is measured from the current parent.
    order->transform().localPosition = {};
    order->transform().setRotation(Quat::identity());
  }
  if (auto* manager = GameManager::Ins.get()) manager->Welcomesound();
}

}  // namespace ct
