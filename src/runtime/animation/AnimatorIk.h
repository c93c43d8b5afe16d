#pragma once
#include "runtime/Math.h"

namespace ct {

enum class AvatarIKGoal { LeftHand, RightHand };

// Where a hand should go and how much of the way the pose gives in to it (0 to 1).
struct IkGoal {
  Vec3 position;
  Quat rotation;
  float positionWeight = 0;
  float rotationWeight = 0;
};

struct LookAtGoal {
  Vec3 position;
  float weight = 0;
};

// A component on an animated object that sets the hand and look-at goals each frame,
// at the animator's inverse-kinematics pass (after the state update, before the rig poses).
class AnimatorIkReceiver {
 public:
  virtual ~AnimatorIkReceiver() = default;
  virtual void OnAnimatorIK(int layerIndex) = 0;
};

}  // namespace ct
