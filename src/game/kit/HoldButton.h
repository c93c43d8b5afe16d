#pragma once
#include <vector>

#include "runtime/Component.h"

namespace ct {

enum class DriveAction { Accelerate, Reverse, Left, Right, Brake };

// An on-screen pedal or steering button: it counts while a finger (the mouse) is held down
// on it, or while a script holds it.
class HoldButton : public Behaviour<HoldButton> {
 public:
  DriveAction action = DriveAction::Accelerate;
  bool scriptHeld = false;

  bool held() const;
  // The buttons active and enabled in the scene, in the order they were switched on.
  static const std::vector<HoldButton*>& active();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ct
