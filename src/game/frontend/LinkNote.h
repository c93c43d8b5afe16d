#pragma once
#include "runtime/Component.h"

namespace ct {

class GameObject;
class Text;

// When a link could not be handed to any opener program, shows the player a short note
// with the address, until "OK" or a few seconds of real time.
class LinkNote : public Behaviour<LinkNote> {
 public:
  static constexpr float kShownSeconds = 12.0f;
  GameObject* panel = nullptr;
  Text* address = nullptr;

  void Start() override;
  void Update() override;
  void Close();

 private:
  unsigned seen_ = 0;
  float shownFor_ = 0;
};

}  // namespace ct
