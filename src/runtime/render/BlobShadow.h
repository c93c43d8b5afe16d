#pragma once
#include "runtime/Component.h"
#include "runtime/render/RenderIndex.h"

namespace ct {

// A soft dark disc on the ground under a vehicle or a character, fading as the object
// rises: cheap shadows that keep things standing on the road.
class BlobShadow : public Behaviour<BlobShadow> {
 public:
  float radius = 0.8f;        // metres
  float opacity = 0.5f;       // darkest at the centre, on the ground
  float groundHeight = 0.0f;  // world height of the surface it lies on
  float fadeHeight = 3.0f;    // gone when the object is this high above that surface

  BlobShadow() = default;
  BlobShadow(const BlobShadow&) = default;
  ~BlobShadow() override;
  void OnEnable() override;
  void OnDisable() override;
  RenderIndexSlot& indexSlot() { return slot_; }

 private:
  RenderIndexSlot slot_;
};

}  // namespace ct
