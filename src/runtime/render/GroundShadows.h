#pragma once
#include <vector>

#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/render/RenderIndex.h"

namespace ct {

// Soft shadows lying still on the ground, in world space: what the sun throws from lamp
// posts and trees, and the darkening at the foot of walls. Drawn with the blob shadows (one
// draw for all), each costing a view test a frame and nothing else; the list is set once.
class GroundShadows : public Behaviour<GroundShadows> {
 public:
  struct Patch {
    Vec3 centre;          // on the surface it lies on
    float width = 1;      // metres across
    float length = 1;     // metres along `heading`; the ends are rounded (equal: a disc)
    float heading = 0;    // degrees about the vertical, as a shape's
    float opacity = 0.4f; // darkest along its middle
  };
  std::vector<Patch> patches;

  GroundShadows() = default;
  GroundShadows(const GroundShadows&) = default;
  ~GroundShadows() override;
  void OnEnable() override;
  void OnDisable() override;
  RenderIndexSlot& indexSlot() { return slot_; }

 private:
  RenderIndexSlot slot_;
};

}  // namespace ct
