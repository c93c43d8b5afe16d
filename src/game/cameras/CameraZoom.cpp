#include "game/cameras/CameraZoom.h"

#include <algorithm>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/render/Camera.h"

namespace ct {

void CameraZoom::Start() { targetCamera = gameObject().GetComponent<Camera>(); }

void CameraZoom::Update() {
  if (!targetCamera) return;
  // Limits set the other way round still hold the view between them.
  const float low = std::min(zoomMin, zoomMax), high = std::max(zoomMin, zoomMax);
  const float wheel = engine().input().GetAxis("Mouse ScrollWheel");
  targetCamera->fieldOfView = std::clamp(targetCamera->fieldOfView - wheel * sensitivity, low, high);
}

}  // namespace ct
