#pragma once
#include "runtime/Component.h"

namespace ct {

// Shows the player which way its parent faces, from wherever the camera stands. The object
// (an arrow pointing along its +z, its face on +y) lies on a board turned to the camera and
// leaned back by `lean` degrees, and points across that board the way the parent faces as
// seen from the camera: up and away for ahead, to the side for beside, down towards the
// player for behind. Seen from any side it shows its face, never its edge or its underside.
// It follows the camera's pose of the same frame when the camera's late step runs first.
class GuideArrow : public Behaviour<GuideArrow> {
 public:
  float lean = 35;
  void LateUpdate() override;
};

}  // namespace ct
