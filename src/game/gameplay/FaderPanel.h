#pragma once
#include "runtime/Component.h"
#include "runtime/animation/AnimationEvents.h"

namespace ct {

// The level's fader: when a fade ends it hides itself and, 2.5 seconds later, lets the
// level ring the start phone.
class FaderPanel : public Behaviour<FaderPanel>, public AnimationEventReceiver {
 public:
  bool OnAnimationEvent(std::string_view operation) override;
  void Fader_Panel();
  void phone_call();
};

}  // namespace ct
