#pragma once
#include "runtime/Component.h"

namespace ct {

class Camera;

// Scroll-wheel zoom of the camera on the same object, between two fields of view.
class CameraZoom : public Behaviour<CameraZoom> {
 public:
  Camera* targetCamera = nullptr;
  float zoomMax = 70;
  float zoomMin = 30;
  float sensitivity = 10;

  void Start() override;
  void Update() override;
};

}  // namespace ct
