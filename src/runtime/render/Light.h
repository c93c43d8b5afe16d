#pragma once
#include "runtime/Component.h"
#include "runtime/Math.h"

namespace ct {

// A sun: parallel light shining along its object's forward (+z), plus the scene's ambient
// light. Without one the renderer lights the scene from above and in front.
class Light : public Behaviour<Light> {
 public:
  Color color{1.0f, 0.96f, 0.9f, 1};
  float intensity = 1.0f;
  Color ambient{0.42f, 0.45f, 0.5f, 1};
};

}  // namespace ct
