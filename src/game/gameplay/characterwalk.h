#pragma once
#include <vector>

#include "runtime/Component.h"

namespace ct {

class GameObject;
class Animator;
struct Transform;

// A pedestrian walking a circuit of points, resting at each.
class characterwalk : public Behaviour<characterwalk> {
 public:
  GameObject* MainModel = nullptr;
  std::vector<Transform*> MovePos;
  float walkspeed = 2;
  float IdleTime = 2;
  bool isWalking = true;
  float c_time = 0;
  int C_Pos = 0;
  Transform* FinalPoint = nullptr;
  Animator* characteranimator = nullptr;

  void Start() override;
  void Update() override;
  void Remap(const CloneMap& map) override;

  void controlMovement(bool goIdle);
};

}  // namespace ct
