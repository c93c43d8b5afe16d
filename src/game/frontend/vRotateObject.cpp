/*
 * Turns its object a little each frame; 90 degrees per second over a 0.02 second frame gives a 1.8
 * degree step.
 */
#include "game/frontend/vRotateObject.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {

void vRotateObject::Update() {
  const float dt = engine().time().deltaTime;
  const Vec3 step = rotationSpeed * dt;
  if (step.x == 0 && step.y == 0 && step.z == 0) return;
  Transform& t = transform();
  t.localRotation = t.localRotation * Quat::euler(step.x, step.y, step.z);
}

}  // namespace ct
