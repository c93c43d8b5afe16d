/*
 * Casts a ray through the main camera when the pointer goes down and remembers whether it hit this
 * object or a child of it.
 */
#include "runtime/physics/ColliderPress.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/Camera.h"

namespace ct {

void ColliderPress::Update() {
  const Input& input = engine().input();
  began_ = false;
  if (!input.pointerHeld && !input.pointerDown) {
    pressed_ = false;
    return;
  }
  // A held pointer keeps the earlier answer, so dragging off the object does not end the press.
  if (!input.pointerDown) return;
  const Camera* camera = Camera::main(engine());
  if (!camera) return;
  auto hit = Physics::ScreenRaycast(*camera, input.mousePosition, maxDistance, layerMask);
  bool mine = false;
  for (const Transform* t = hit ? &hit->gameObject->transform() : nullptr; t && !mine; t = t->parent())
    mine = &t->gameObject() == &gameObject();
  pressed_ = began_ = mine;
}

}  // namespace ct
