/*
 * Scaling the step by the frame time keeps the turning speed the same at any frame rate.
 */
#include "game/cameras/GroundRotate.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Rotation.h"

namespace ct {

void GroundRotate::Update() {
  if (!localTransform) return;
  const float degrees = 5.0f * engine().time().deltaTime;
  localTransform->setRotation(angleAxis(degrees, {0, 1, 0}) * localTransform->rotation());
}

}  // namespace ct
