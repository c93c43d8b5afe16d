/*
 * Spins an object by `x` degrees each frame, easing `x` towards the drag or towards a slow idle
 * turn, while the main camera's field of view eases to 50 or 60.
 */
#include "game/cameras/RotateWithFinger.h"

#include <algorithm>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Rotation.h"
#include "runtime/Smoothing.h"
#include "runtime/render/Camera.h"

namespace ct {

void RotateWithFinger::Start() { cam = Camera::main(engine()); }

void RotateWithFinger::Update() {
  const float dt = engine().time().deltaTime;
  float h = engine().input().GetAxis("Mouse X");
  float wantedView = 60;
  if (h != 0) {
    h = std::clamp(h, -2.0f, 2.0f);
    x = lerp(x, h * cameraRotateSpeed, 5 * dt);
    if (cam) cam->fieldOfView = std::clamp(cam->fieldOfView, 50.0f, 60.0f);
    wantedView = 50;
  } else {
    // At the default speed of 5 the idle turn settles at 0.1 degrees per frame.
    x = lerp(x, cameraRotateSpeed * 0.02f, 10 * dt);
  }
  if (cam) cam->fieldOfView = lerp(cam->fieldOfView, wantedView, dt);
  transform().setRotation(angleAxis(x, {0, 1, 0}) * transform().rotation());
}

}  // namespace ct
