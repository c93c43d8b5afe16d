#pragma once
#include "game/cameras/PointerRay.h"
#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/Weak.h"

namespace ct {

class Rigidbody;

// A smooth chase camera: behind the target at a distance that grows with the body's speed,
// eased to a height above it, looking at a point near it.
class box : public Behaviour<box> {
 public:
  Weak<GameObject> target;
  float distance = 20;
  float height = 5;
  float heightDamping = 2;
  Weak<Rigidbody> parentRigidbody;
  float rotationSnapTime = 0.3f;
  float distanceSnapTime = 0.5f;
  float distanceMultiplier = 0.1f;
  Vec3 lookAtVector;
  float usedDistance = 0;
  float wantedRotationAngle = 0, currentRotationAngle = 0;
  float wantedHeight = 0, currentHeight = 0;
  Vec3 wantedPosition;
  float yVelocity = 0, zVelocity = 0;

  void Update() override;
  void LateUpdate() override;
  void Remap(const CloneMap& map) override;

 private:
  PointerDrag drag_;
};

}  // namespace ct
