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

bool FollowView::advanceView() {
  ++Switch;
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
  const float currentYaw = eulerAngles(camera.rotation()).y;
  const float targetYaw = eulerAngles(target->transform().rotation()).y;
  const float yaw = smoothDampAngle(currentYaw, targetYaw, yVelocity, smooth, deltaTime);
  const Quat rotation = Quat::euler(Angle, yaw, 0);
  camera.setRotation(rotation);
  const Vec3 back = rotation.rotate({0, 0, -1});
  const Vec3 pivot = target->transform().position() + Vec3{0, height, 0};
  camera.setPosition(pivot + back * AdjustLineOfSight(pivot, back));
}

void FollowView::remapView(const CloneMap& map) {
  target = map.map(target.get());
  for (auto& view : cameraSwitchView) view = map.map(view.get());
}

}  // namespace ct
