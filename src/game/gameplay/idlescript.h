#pragma once
#include "runtime/Component.h"
#include "runtime/animation/AnimationEvents.h"
#include "runtime/GameObject.h"
#include "runtime/Weak.h"

namespace ct {

class GameObject;
class Animator;

// A customer waiting at its spot; takes the order into its hand.
class idlescript : public Behaviour<idlescript>, public AnimationEventReceiver {
 public:
  Animator* anim = nullptr;
  GameObject* hand = nullptr;
  // The walker's order until it is handed over; it goes with the walker otherwise.
  Weak<GameObject> pizza;
  bool destroy = false;

  void Start() override;
  void Update() override;
  void Remap(const CloneMap& map) override;

  bool OnAnimationEvent(std::string_view operation) override;
  void Take();
};

}  // namespace ct
