#pragma once
#include <string_view>

namespace ct {

class GameObject;
class Input;

// Sees every frame before it runs, and every button the player clicks between frames: a
// recorder keeps what it sees, a player of a recorded run writes it back.
class FrameTap {
 public:
  virtual ~FrameTap() = default;
  // Before the clocks advance; may change the frame's length and its input.
  virtual void beforeStep(float& unscaledSeconds, Input& input) = 0;
  // How many frames one Step of the front end runs: 0 holds the game still, 2 runs it at
  // double speed. Each of them goes through beforeStep.
  virtual int framesPerStep() { return 1; }
  // A button clicked outside a frame (the pointer or a script), after its listeners ran.
  virtual void clicked(GameObject& button) = 0;
};

}  // namespace ct
