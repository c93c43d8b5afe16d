/*
 * Chases a target by easing heading, height and distance separately and then composing the
 * position from them. Heading and height restart each frame from the camera's actual transform,
 * while `usedDistance` and the two velocities carry over between frames. The look direction is
 * worked out last, from the finished position.
 */
#include "game/cameras/box.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/Rotation.h"
#include "runtime/Smoothing.h"
#include "runtime/physics/Rigidbody.h"

namespace ct {

void box::Update() {
  if (drag_.update(engine(), gameObject())) Log::info("Hello");
}

void box::LateUpdate() {
  GameObject* followed = target.get();
  if (!followed) return;
  const float dt = engine().time().deltaTime;
  Transform& self = transform();
  const Vec3 targetPosition = followed->transform().position();
  wantedHeight = targetPosition.y + height;
  currentHeight = self.position().y;
  wantedRotationAngle = eulerAngles(followed->transform().rotation()).y;
  currentRotationAngle = eulerAngles(self.rotation()).y;
  currentRotationAngle = smoothDampAngle(currentRotationAngle, wantedRotationAngle, yVelocity, rotationSnapTime, dt);
  currentHeight = lerp(currentHeight, wantedHeight, heightDamping * dt);
  wantedPosition = {targetPosition.x, currentHeight, targetPosition.z};
  const Rigidbody* body = parentRigidbody.get();
  const float speed = body && !body->destroyed() ? body->speed() : 0.0f;
  // With the defaults, a body at speed 30 aims for a distance of 20 + 30 * 0.1 = 23, and a missing
  // or destroyed body leaves it at 20.
  usedDistance = smoothDamp(usedDistance, distance + speed * distanceMultiplier, zVelocity, distanceSnapTime, dt);
  wantedPosition = wantedPosition + Quat::euler(0, currentRotationAngle, 0).rotate({0, 0, -usedDistance});
  self.setPosition(wantedPosition);
  self.setRotation(lookRotation(targetPosition + lookAtVector - wantedPosition));
}

void box::Remap(const CloneMap& map) {
  target = map.map(target.get());
  parentRigidbody = map.map(parentRigidbody.get());
}

}  // namespace ct
