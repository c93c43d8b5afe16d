#pragma once
#include "runtime/Component.h"

namespace ct {

class GameObject;

// A chained checkpoint: anything entering it hides this one and shows the next.
class checkpoint : public Behaviour<checkpoint> {
 public:
  GameObject* Current_Checkpoint = nullptr;
  GameObject* Next_Checkpoint = nullptr;

  void OnTriggerEnter(GameObject& other) override;
  void Remap(const CloneMap& map) override;
};

}  // namespace ct
