#pragma once
#include "runtime/Component.h"

namespace ct {

class Camera;

// A turntable that spins slowly by itself and follows the finger while the player drags,
// zooming the main camera in while dragging and out again after.
class RotateWithFinger : public Behaviour<RotateWithFinger> {
 public:
  float cameraRotateSpeed = 5;
  float x = 0;  // degrees per frame
  Camera* cam = nullptr;

  void Start() override;
  void Update() override;
};

}  // namespace ct
