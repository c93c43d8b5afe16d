/*
 * Keeps a camera at an offset from its target and lets a drag swing that offset around. Start
 * takes the offset from where the two objects stand, and LateUpdate first moves the camera towards
 * target plus offset and then, under a drag over a model, turns the offset and looks at the
 * target. A turned offset therefore moves the camera from the next frame on.
 */
#include "game/cameras/CameraController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/cameras/PointerRay.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/Rotation.h"
#include "runtime/render/Camera.h"

namespace ct {

Vec3 slerpVector(const Vec3& from, const Vec3& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float la = from.length(), lb = to.length();
  // A vector of almost no length has no direction to turn, and dividing by its length would blow
  // up, so the blend is a straight line.
  if (la < 1e-6f || lb < 1e-6f) return from + (to - from) * t;
  const Vec3 a = from * (1 / la), b = to * (1 / lb);
  const float c = std::clamp(a.dot(b), -1.0f, 1.0f);
  const float length = la + (lb - la) * t;
  // Nearly parallel directions give a cross product too small to serve as an axis.
  if (c > 0.99999f) return normalized(a + (b - a) * t) * length;
  Vec3 axis = a.cross(b);
  // Opposite directions have no single axis between them, so one square to `a` is made from y, or
  // from x when `a` itself lies close to y.
  if (axis.length() < 1e-6f) axis = std::abs(a.y) < 0.9f ? a.cross({0, 1, 0}) : a.cross({1, 0, 0});
  const float angle = std::acos(c) * 180.0f / 3.14159265358979f;
  // From (2,0,0) to (0,0,4) at t = 0.5 the direction turns 45 of the 90 degrees and the length is
  // 3.
  return angleAxis(angle * t, axis).rotate(a) * length;
}

void CameraController::Start() {
  if (targetObject) _cameraOffset = transform().position() - targetObject->transform().position();
  camera = Camera::main(engine());
}

void CameraController::Remap(const CloneMap& map) { targetObject = map.map(targetObject.get()); }

bool CameraController::buttonHeld() const {
  const Input& input = engine().input();
  switch (mouseButton) {
    case MouseButtons::LeftButton: return input.pointerHeld;
    case MouseButtons::RightButton: return input.GetKey("mouse 1");
    case MouseButtons::ScrollButton: return input.GetKey("mouse 2");
  }
  return false;
}

bool CameraController::pointerOverModel() const {
  if (!camera) return false;
  const Ray ray = camera->ScreenPointToRay(engine().input().mousePosition);
  auto hit = castRay(ray, std::numeric_limits<float>::infinity(), layers::kDefaultRaycast);
  return hit && hit->gameObject && hit->gameObject->tag != "ColorPalette";
}

void CameraController::LateUpdate() {
  GameObject* target = targetObject.get();
  if (!target) {
    Log::error("Target Object is not assigned. Please assign a target object in the inspector.");
    return;
  }
  Transform& self = transform();
  const Vec3 targetPosition = target->transform().position();
  if (followTargetPosition)
    self.setPosition(slerpVector(self.position(), targetPosition + _cameraOffset, cameraFollowSmoothness));
  if (!orbitAroundTarget || !buttonHeld() || !pointerOverModel()) return;
  const Input& input = engine().input();
  const float h = input.GetAxis("Mouse X"), v = input.GetAxis("Mouse Y");
  _cameraOffset = angleAxis(h * rotationSpeed, {0, 1, 0}).rotate(_cameraOffset);
  _cameraOffset = angleAxis(-(v * rotationSpeed), {-1, 0, 0}).rotate(_cameraOffset);
  self.setRotation(lookRotation(targetPosition - self.position()));
}

}  // namespace ct
