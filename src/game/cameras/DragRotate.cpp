/*
 * Both components turn their object only while PointerDrag reports a drag on it. They multiply in
 * opposite orders: MouseDragCarRot puts the new turn in front, for the world's vertical, and sc
 * behind, for the model's own axis.
 */
#include "game/cameras/DragRotate.h"

#include <numbers>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Rotation.h"

namespace ct {

void MouseDragCarRot::Update() {
  if (!drag_.update(engine(), gameObject())) return;
  const float degrees = -(engine().input().GetAxis("Mouse X") * rotspeer);
  transform().setRotation(angleAxis(degrees, {0, 1, 0}) * transform().rotation());
}

void sc::Update() {
  if (!drag_.update(engine(), gameObject())) return;
  const float degrees = engine().input().GetAxis("Mouse X") * -2.0f * 180.0f / std::numbers::pi_v<float>;
  transform().localRotation = transform().localRotation * angleAxis(degrees, {0, 1, 0});
}

}  // namespace ct
