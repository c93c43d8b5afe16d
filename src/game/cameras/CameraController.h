#pragma once
#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/Weak.h"

namespace ct {

class Camera;

enum class MouseButtons { LeftButton = 0, RightButton = 1, ScrollButton = 2 };

// The showroom's orbit camera: follows its target at a fixed offset and circles it under a
// drag, unless the pointer is over empty background or over a colour palette.
class CameraController : public Behaviour<CameraController> {
 public:
  bool followTargetPosition = true;
  Weak<GameObject> targetObject;
  float cameraFollowSmoothness = 0.1f;
  bool orbitAroundTarget = true;
  float rotationSpeed = 5;
  MouseButtons mouseButton = MouseButtons::LeftButton;
  Vec3 _cameraOffset;
  Camera* camera = nullptr;

  void Start() override;
  void LateUpdate() override;
  void Remap(const CloneMap& map) override;

 private:
  bool buttonHeld() const;
  bool pointerOverModel() const;
};

// Both vectors taken from the origin: direction and length are interpolated separately.
Vec3 slerpVector(const Vec3& from, const Vec3& to, float t);

}  // namespace ct
