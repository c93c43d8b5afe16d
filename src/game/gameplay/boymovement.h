#pragma once
#include "runtime/Component.h"
#include "runtime/animation/AnimationEvents.h"

namespace ct {

class GameObject;
class Animator;
struct Transform;

// The cut-scene walker: carries the order from the stop to the customer, hands it over and
// reports the delivery done.
class boymovement : public Behaviour<boymovement>, public AnimationEventReceiver {
 public:
  static inline bool stop = false;

  Transform* target = nullptr;
  float speed = 1.5f;
  Animator* anim = nullptr;
  GameObject* piza = nullptr;

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(GameObject& other) override;
  void Remap(const CloneMap& map) override;

  bool OnAnimationEvent(std::string_view operation) override;
  void Give();
  void call_delivery_checker();

 private:
  void reached(GameObject& other);
};

}  // namespace ct
