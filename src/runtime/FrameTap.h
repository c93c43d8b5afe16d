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
  // How many frames one Step of the front end, `unscaledSeconds` long, runs: 0 holds the
  // game still, more catch up or run it faster. Each of them goes through beforeStep.
  virtual int framesPerStep(float unscaledSeconds) {
    (void)unscaledSeconds;
    return 1;
  }
  // A button clicked outside a frame (the pointer or a script), after its listeners ran.
  virtual void clicked(GameObject& button) = 0;
};

}  // namespace ct
