#pragma once
#include "runtime/Component.h"

namespace ct {
class Button;
class Levels;
class Text;
}  // namespace ct

namespace ct::replay {

// On a level-map button (`level` set: its level) or the completion window (the level being
// played): the kept best run's time left, and a button to watch that run; the label is
// hidden while the level has no run, the button also while its run cannot be watched.
class BestRunBadge : public Behaviour<BestRunBadge> {
 public:
  Levels* level = nullptr;
  Text* label = nullptr;
  Button* watch = nullptr;

  void Start() override;
  void Remap(const CloneMap& map) override;
  void Watch();

 private:
  int levelNumber() const;
};

}  // namespace ct::replay
