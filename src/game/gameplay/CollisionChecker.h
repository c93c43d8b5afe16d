#pragma once
#include <vector>

#include "runtime/Component.h"
#include "runtime/Weak.h"

namespace ct {

class GameObject;

// On the player's vehicle: notices checkpoints and the delivery stop and tells the level.
class CollisionChecker : public Behaviour<CollisionChecker> {
 public:
  void Awake() override;
  void OnTriggerEnter(GameObject& other) override;
  void OnTriggerStay(GameObject& other) override;
  void complete_call();

 private:
  // A trigger is destroyed when it is reached, but stays until the end of the frame: a
  // second contact in the same frame must not count again.
  bool consume(GameObject& trigger);
  std::vector<Weak<GameObject>> reached_;
};

}  // namespace ct
