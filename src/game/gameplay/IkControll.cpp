/*
 * Sets hand targets and weights on the Animator found in Start, at each inverse-kinematics pass. A
 * held hand gets full weight at its grip's current pose, and switching ikActive off returns
 * weights to 0.
 */
#include "game/gameplay/IkControll.h"

#include "runtime/GameObject.h"
#include "runtime/animation/Animator.h"

namespace ct {
namespace {

void hold(Animator& animator, AvatarIKGoal hand, const Transform& grip) {
  animator.SetIKPositionWeight(hand, 1);
  animator.SetIKRotationWeight(hand, 1);
  animator.SetIKPosition(hand, grip.position());
  animator.SetIKRotation(hand, grip.rotation());
}

void release(Animator& animator, AvatarIKGoal hand) {
  animator.SetIKPositionWeight(hand, 0);
  animator.SetIKRotationWeight(hand, 0);
}

}  // namespace

void IkControll::Start() { animator = gameObject().GetComponent<Animator>(); }

void IkControll::OnAnimatorIK(int) {
  if (!animator) return;
  // The tag matters in two places: with the left grip absent only a "Character" still holds the
  // right one, and when inactive its left hand weights are left untouched.
  const bool oneHanded = gameObject().tag == "Character";
  if (ikActive) {
    if (rightHandObj && leftHandObj) {
      hold(*animator, AvatarIKGoal::RightHand, *rightHandObj);
      hold(*animator, AvatarIKGoal::LeftHand, *leftHandObj);
    } else if (rightHandObj && oneHanded) {
      hold(*animator, AvatarIKGoal::RightHand, *rightHandObj);
    }
    return;
  }
  release(*animator, AvatarIKGoal::RightHand);
  animator->SetLookAtWeight(0);
  if (!oneHanded) release(*animator, AvatarIKGoal::LeftHand);
}

// Grips are transforms, so each is mapped through its owning object.
void IkControll::Remap(const CloneMap& map) {
  animator = map.map(animator);
  if (rightHandObj) rightHandObj = &map.map(&rightHandObj->gameObject())->transform();
  if (leftHandObj) leftHandObj = &map.map(&leftHandObj->gameObject())->transform();
}

}  // namespace ct
