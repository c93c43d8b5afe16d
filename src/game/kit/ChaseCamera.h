#pragma once
#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/Weak.h"

namespace ct {

class GameObject;

// A plain follow camera for trying vehicles out: it sits `distance` behind and `height`
// above its target, turned `angle` degrees round it, and eases after it each frame.
class ChaseCamera : public Behaviour<ChaseCamera> {
 public:
  Weak<GameObject> target;
  float distance = 6, height = 2.5f, angle = 0;
  float stiffness = 5;  // how fast it catches up, per second

  // Jumps to its place at once (after a switch of target).
  void Snap();
  void LateUpdate() override;

 private:
  Vec3 wanted() const;
  float yaw_ = 0;
  bool placed_ = false;
};

}  // namespace ct
