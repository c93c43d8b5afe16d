#pragma once
#include "runtime/Component.h"

namespace ct {

class GameObject;

// Keeps its object turned towards the target.
class lookat : public Behaviour<lookat> {
 public:
  GameObject* target = nullptr;
  void Update() override;
  void Remap(const CloneMap& map) override;
};

}  // namespace ct
