#pragma once
#include <vector>

#include "runtime/Component.h"

namespace ct {

class Button;
class GameObject;
class Text;

// One button of the level map. Its object name is its level number ("1" for the first).
class Levels : public Behaviour<Levels> {
 public:
  bool Unlock = false;
  Button* btn = nullptr;
  Text* LevelNo = nullptr;
  std::vector<GameObject*> Stars;
  GameObject* StarSlots = nullptr;  // the three empty slots under the stars of a won level
  GameObject* CurrentLevel = nullptr;
  GameObject* LockIcon = nullptr;

  void Start() override;
  void Remap(const CloneMap& map) override;
  void Play();

  int levelNumber() const;

 private:
  void initialise(bool scroll, bool setIcon);
};

}  // namespace ct
