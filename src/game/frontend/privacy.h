#pragma once
#include <string>

#include "runtime/Component.h"

namespace ct {

class GameObject;

// The privacy-policy window: shown at every start until the player agrees.
class privacy : public Behaviour<privacy> {
 public:
  GameObject* priv_Policy = nullptr;
  std::string policyPage;  // from assets/links.xml

  void Start() override;
  void Remap(const CloneMap& map) override;

  // Stores the agreement and closes the window.
  void Agree();
  void link();
  void Exit();
};

}  // namespace ct
