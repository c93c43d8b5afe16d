/*
 * Poses a figure's joints each frame from the state its animator is in. LateUpdate fetches the
 * gesture's target angles, eases the joints towards them, and then bends the arms to their hand
 * goals and turns the neck to the look-at point. That order matters, because the arm and head
 * steps start from the joint positions and rotations the gesture has just produced. A joint slot
 * may be empty; only the work that needs that joint is skipped.
 */
#include "game/common/CharacterRig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Rotation.h"
#include "runtime/animation/Animator.h"

namespace ct {
namespace {

constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;

// Joints that hold a gesture angle; the hands follow their forearms.
constexpr Joint kPosed[] = {Joint::Hips, Joint::Spine, Joint::Neck, Joint::ShoulderL, Joint::ElbowL,
                            Joint::ShoulderR, Joint::ElbowR, Joint::HipL, Joint::KneeL, Joint::HipR, Joint::KneeR};

Quat parentRotation(const Transform& t) { return t.parent() ? t.parent()->rotation() : Quat::identity(); }

}  // namespace

Transform* CharacterRig::joint(Joint j) const {
  GameObject* object = joints[static_cast<std::size_t>(j)];
  return object ? &object->transform() : nullptr;
}

void CharacterRig::Start() { animator_ = gameObject().GetComponent<Animator>(); }

// After cloning, the slots still point at the source figure's objects, so each is swapped for its
// copy. The animator is left out because Start fetches it.
void CharacterRig::Remap(const CloneMap& map) {
  for (auto& j : joints) j = map.map(j);
}

void CharacterRig::snapTo(const RigPose& pose) { applyGesture(pose, 1.0f); }

void CharacterRig::applyGesture(const RigPose& pose, float blend) {
  for (Joint j : kPosed) {
    Transform* t = joint(j);
    if (!t) continue;
    const Vec3& a = pose[j];
    t->localRotation = slerp(t->localRotation, Quat::euler(a.x, a.y, a.z), blend);
  }
  if (Transform* hips = joint(Joint::Hips)) {
    const float y = kHipHeight + pose.lift;
    // Only the height is eased; the other two axes keep their values. A lift of -0.02 gives a
    // target of 0.90.
    hips->localPosition += Vec3{0, (y - hips->localPosition->y) * blend, 0};
  }
}

void CharacterRig::LateUpdate() {
  const float dt = engine().time().deltaTime;
  // Exponential easing covers the same share of the way per second at any frame rate. With
  // blendRate 12 and a 1/60 s frame the blend is 1 - exp(-0.2), about 0.18.
  const float blend = 1.0f - std::exp(-blendRate * dt);
  // The rig can outlive its animator. It then drops the pointer and stands idle on the engine's
  // clock, with no hand or head goals.
  if (!animator_ || animator_->destroyed()) {
    animator_ = nullptr;
    applyGesture(gesturePose("idle", 0, static_cast<float>(engine().time().time)), blend);
    return;
  }
  applyGesture(gesturePose(animator_->currentState(), animator_->normalizedTime(), animator_->timeInState()), blend);
  const struct {
    AvatarIKGoal goal;
    Joint shoulder, elbow, hand;
    float side;
  } arms[] = {{AvatarIKGoal::LeftHand, Joint::ShoulderL, Joint::ElbowL, Joint::HandL, -1},
              {AvatarIKGoal::RightHand, Joint::ShoulderR, Joint::ElbowR, Joint::HandR, 1}};
  for (const auto& arm : arms) {
    const IkGoal& g = animator_->ikGoal(arm.goal);
    if (g.positionWeight > 0) reachWithHand(arm.shoulder, arm.elbow, arm.hand, g.position, g.positionWeight, arm.side);
    if (Transform* hand = joint(arm.hand); hand && g.rotationWeight > 0)
      hand->setRotation(slerp(hand->rotation(), g.rotation, g.rotationWeight));
  }
  if (animator_->lookAt().weight > 0) turnHead(animator_->lookAt().position, animator_->lookAt().weight);
}

// Two-bone reach: the elbow bends backwards and outwards, the way arms bend.
void CharacterRig::reachWithHand(Joint shoulderJoint, Joint elbowJoint, Joint handJoint, const Vec3& goal,
                                 float weight, float side) {
  Transform *shoulder = joint(shoulderJoint), *elbow = joint(elbowJoint), *hand = joint(handJoint);
  if (!shoulder || !elbow || !hand) return;
  const Vec3 s = shoulder->position();
  const float a = (elbow->position() - s).length();
  const float b = (hand->position() - elbow->position()).length();
  if (a < 1e-4f || b < 1e-4f) return;
  const Vec3 toGoal = goal - s;
  const Vec3 dn = normalized(toGoal);
  if (dn.length() == 0) return;
  // Keeps the distance within what two bones can span, so the triangle below exists. With both
  // bones 0.3 long, a goal 1 m away is treated as 0.5994 m away.
  const float reach = std::clamp(toGoal.length(), std::abs(a - b) + 1e-3f, (a + b) * 0.999f);
  const Quat body = transform().rotation();
  Vec3 pole = body.rotate({0.35f * side, -0.6f, -0.7f});
  // Only the part of the pole at right angles to the goal direction steers the elbow. When the two
  // are parallel nothing is left, and the next line picks another perpendicular.
  Vec3 bendTo = normalized(pole - dn * pole.dot(dn));
  if (bendTo.length() == 0) bendTo = normalized(body.rotate({0, -1, 0}).cross(dn).cross(dn));
  // Law of cosines for the angle between the goal direction and the upper arm: with a, b and reach
  // all 0.3 it is 0.09 / 0.18 = 0.5, so 60 degrees.
  const float cosA = std::clamp((a * a + reach * reach - b * b) / (2 * a * reach), -1.0f, 1.0f);
  const float sinA = std::sqrt(1 - cosA * cosA);
  const Vec3 upper = dn * cosA + bendTo * sinA;
  const Vec3 elbowAt = s + upper * a;
  const Vec3 lower = normalized(s + dn * reach - elbowAt);
  const Vec3 hinge = normalized(dn.cross(bendTo));
  const Vec3 down = upper * -1.0f;
  const Quat shoulderWorld = fromAxes(hinge, down, hinge.cross(down));
  const Vec3 local = shoulderWorld.inverse().rotate(lower);
  // In the shoulder's frame the upper arm runs along -y and the elbow turns about x alone. A
  // forearm in line with it is (0, -1, 0), which gives a bend of 0.
  const float bend = std::atan2(-local.z, -local.y) * kDeg;
  const Quat shoulderLocal = parentRotation(*shoulder).inverse() * shoulderWorld;
  shoulder->localRotation = slerp(shoulder->localRotation, shoulderLocal, weight);
  elbow->localRotation = slerp(elbow->localRotation, Quat::euler(bend, 0, 0), weight);
}

void CharacterRig::turnHead(const Vec3& point, float weight) {
  Transform* neck = joint(Joint::Neck);
  if (!neck) return;
  const Vec3 toPoint = point - neck->position();
  if (toPoint.length() < 1e-4f) return;
  // The head turns at most so far from the chest; beyond that it looks as far as it can.
  const Quat chest = parentRotation(*neck);
  Quat wanted = lookRotation(toPoint, chest.rotate({0, 1, 0}));
  const float apart = angleBetween(chest, wanted);
  // A point 150 degrees off gives a share of 0.5, which stops the head at 75.
  if (apart > 75.0f) wanted = slerp(chest, wanted, 75.0f / apart);
  neck->setRotation(slerp(neck->rotation(), wanted, weight));
}

}  // namespace ct
