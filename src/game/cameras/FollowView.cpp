/*
 * Places a camera in one of two modes chosen by `Switch`: 0 follows the target, and n above 0
 * shows viewpoint n - 1 of the list. Following settles the yaw first, because the rotation gives
 * the backward direction, then the pivot, and measures the clear distance from that pivot last. A
 * `lineOfSightMask` of 0 turns both obstruction tests off.
 */
#include "game/cameras/FollowView.h"

#include <algorithm>

#include "game/cameras/PointerRay.h"
#include "runtime/GameObject.h"
#include "runtime/Rotation.h"
#include "runtime/Smoothing.h"

namespace ct {

float FollowView::AdjustLineOfSight(const Vec3& from, const Vec3& direction) const {
  Ray ray;
  ray.origin = from;
  ray.direction = direction;
  auto hit = castRay(ray, distance, lineOfSightMask);
  return hit ? std::min(hit->distance, distance) : distance;
}

float FollowView::ClearLineOfSight(const Vec3& pivot, const Vec3& back) const {
  if (lineOfSightMask == 0) return distance;
  // The line and four beside it, across the camera's picture (sideways and along its up).
  Vec3 side = back.cross({0, 1, 0});
  // Looking straight up or down leaves no sideways direction, so x stands in.
  side = side.length() > 1e-4f ? side * (1 / side.length()) : Vec3{1, 0, 0};
  const Vec3 up = side.cross(back);
  float reach = AdjustLineOfSight(pivot, back);
  for (const Vec3 offset : {side, side * -1, up, up * -1}) reach = std::min(reach, AdjustLineOfSight(pivot + offset * clearance, back));
  // With `distance` 5 and `clearance` 0.3, a blocker at 4 puts the camera at 3.7, and one at 0.2
  // puts it on the pivot.
  return reach < distance ? std::max(0.0f, reach - clearance) : distance;
}

Vec3 FollowView::ClearPivot(const Vec3& origin) const {
  const Vec3 pivot = origin + Vec3{0, height, 0};
  if (lineOfSightMask == 0 || height <= 0) return pivot;
  Ray ray;
  ray.origin = origin;
  ray.direction = {0, 1, 0};
  auto hit = castRay(ray, height, lineOfSightMask);
  if (!hit) return pivot;
  // Cover 0.8 above the origin gives a pivot at 0.5 when `clearance` is 0.3.
  return origin + Vec3{0, std::max(0.0f, hit->distance - clearance), 0};
}

bool FollowView::advanceView() {
  ++Switch;
  // Two viewpoints give the ring 0, 1, 2 and back to 0.
  if (Switch > static_cast<int>(cameraSwitchView.size())) Switch = 0;
  return Switch == 0;
}

void FollowView::frameStep(Transform& camera, float deltaTime, bool keyPressed) {
  const bool wrapped = keyPressed && advanceView();
  if (!wrapped && Switch != 0) {
    // A viewpoint destroyed or dropped from the list since counts as the follow view.
    const auto index = static_cast<std::size_t>(Switch - 1);
    GameObject* view = index < cameraSwitchView.size() ? cameraSwitchView[index].get() : nullptr;
    if (view) {
      camera.setPosition(view->transform().position());
      camera.setRotation(nlerp(camera.rotation(), view->transform().rotation(), std::min(5.0f * deltaTime, 1.0f)));
      return;
    }
  }
  if (!target) return;
  // The yaw is read back from the camera, so following resumes smoothly from whatever heading a
  // viewpoint left.
  const float currentYaw = eulerAngles(camera.rotation()).y;
  const float targetYaw = eulerAngles(target->transform().rotation()).y;
  const float yaw = smoothDampAngle(currentYaw, targetYaw, yVelocity, smooth, deltaTime);
  const Quat rotation = Quat::euler(Angle, yaw, 0);
  camera.setRotation(rotation);
  const Vec3 back = rotation.rotate({0, 0, -1});
  const Vec3 pivot = ClearPivot(target->transform().position());
  camera.setPosition(pivot + back * ClearLineOfSight(pivot, back));
}

void FollowView::remapView(const CloneMap& map) {
  target = map.map(target.get());
  for (auto& view : cameraSwitchView) view = map.map(view.get());
}

}  // namespace ct
