#pragma once
#include "runtime/Component.h"
#include "runtime/physics/Layers.h"

namespace ct {

// Tells a drag handler whether the pointer's press began on this object's collider (or a
// child's), seen through the active camera: `pressed` from that press until the pointer
// lets go, `began` in the frame it started.
class ColliderPress : public Behaviour<ColliderPress> {
 public:
  std::uint32_t layerMask = layers::kDefaultRaycast;
  float maxDistance = 1000.0f;

  bool pressed() const { return pressed_; }
  bool began() const { return began_; }

  void Update() override;
  void OnDisable() override { pressed_ = began_ = false; }

 private:
  bool pressed_ = false, began_ = false;
};

}  // namespace ct
