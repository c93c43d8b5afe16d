/*
 * Answers what lies under a ray and whether a drag belongs to an object. PointerDrag decides
 * ownership once, at the press, so a drag continues after the pointer slides off the object.
 */
#include "game/cameras/PointerRay.h"

#include <limits>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/Camera.h"

namespace ct {

std::optional<RaycastHit> castRay(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
  if (layerMask == 0) return std::nullopt;
  return Physics::Raycast(ray.origin, ray.direction, maxDistance, layerMask);
}

bool PointerDrag::update(Engine& engine, const GameObject& self) {
  const Input& input = engine.input();
  if (input.pointerDown) {
    dragging_ = false;
    if (Camera* camera = Camera::main(engine)) {
      auto hit = Physics::ScreenRaycast(*camera, input.mousePosition, std::numeric_limits<float>::infinity());
      dragging_ = hit && hit->gameObject == &self;
    }
  }
  // Comes after the press test, so a press already released within the frame starts no drag.
  if (!input.pointerHeld) dragging_ = false;
  return dragging_;
}

}  // namespace ct
