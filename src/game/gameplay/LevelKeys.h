#pragma once
#include <vector>

#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Weak.h"
#include "runtime/ui/Button.h"

namespace ct {

class Button;
class GameObject;

// The level played from the keyboard: Enter presses the main button of the window that is
// up (answer the phone, "Start", "Ok", "Next", "Restart"), Escape or P pauses and resumes.
class LevelKeys : public Behaviour<LevelKeys> {
 public:
  // Weak: the phone goes once it has been answered.
  struct Choice {
    Weak<GameObject> window;
    Weak<Button> button;
    // A window waiting for its answer (the briefing, a result) holds the game: no pause
    // over it. A notice the player may ride on under (the next delivery's) does not.
    bool holdsGame = true;
  };
  // In order, the window on top first: the first shown window's button is pressed.
  std::vector<Choice> enter;
  Button* pause = nullptr;
  Button* resume = nullptr;

  void Update() override;
  void Remap(const CloneMap& map) override;

 private:
  const Choice* shownWindow(bool holdingOnly) const;
};

}  // namespace ct
