#pragma once
#include "runtime/Component.h"

namespace ct {
class Button;
class Levels;
class Text;
}  // namespace ct

namespace ct::replay {

// On a level-map button: the kept best run's time left under it, and a button to watch
// that run; both hidden while the level has none.
class BestRunBadge : public Behaviour<BestRunBadge> {
 public:
  Levels* level = nullptr;
  Text* label = nullptr;
  Button* watch = nullptr;

  void Start() override;
  void Remap(const CloneMap& map) override;
  void Watch();
};

}  // namespace ct::replay
