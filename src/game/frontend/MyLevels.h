#pragma once
#include "runtime/Component.h"

namespace ct {

class Button;
class GameObject;
class Text;

// The simpler level button of the modes "Free Mode" and "Time Trial".
class MyLevels : public Behaviour<MyLevels> {
 public:
  Text* LevelNo = nullptr;
  Button* btn = nullptr;
  GameObject* Lock = nullptr;

  void Awake() override;
  void Start() override;
  void Remap(const CloneMap& map) override;
  void onlick();
};

}  // namespace ct
