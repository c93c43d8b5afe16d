#pragma once
#include "runtime/Component.h"
#include "runtime/animation/AnimatorIk.h"

namespace ct {

class Animator;
struct Transform;

// Keeps an animated rider's hands on the handlebar grips at each inverse-kinematics pass;
// a rider tagged "Character" rides with the right hand only.
class IkControll : public Behaviour<IkControll>, public AnimatorIkReceiver {
 public:
  Animator* animator = nullptr;
  bool ikActive = false;
  Transform* rightHandObj = nullptr;
  Transform* leftHandObj = nullptr;

  void Start() override;
  void OnAnimatorIK(int layerIndex) override;
  void Remap(const CloneMap& map) override;
};

}  // namespace ct
