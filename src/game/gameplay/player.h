#pragma once
#include "runtime/Component.h"

namespace ct {

class GameObject;

// The parking hint of a level: the hint shows, its picture and the delivery man do not.
class player : public Behaviour<player> {
 public:
  GameObject *parkingof = nullptr, *parkingImgObj = nullptr, *pizzaman = nullptr, *boystop = nullptr;
  void Start() override;
  void Remap(const CloneMap& map) override;
};

}  // namespace ct
