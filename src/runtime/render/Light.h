#pragma once
#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/render/RenderIndex.h"

namespace ct {

class Engine;

// A sun: parallel light shining along its object's forward (+z), plus the scene's ambient
// light. Without one the renderer lights the scene from above and in front.
class Light : public Behaviour<Light> {
 public:
  Color color{1.0f, 0.96f, 0.9f, 1};
  float intensity = 1.0f;
  Color ambient{0.42f, 0.45f, 0.5f, 1};

  // The scene's sun: the first active and enabled light in scene order, if any.
  static Light* sun(const Engine& engine);

  Light() = default;
  Light(const Light&) = default;
  ~Light() override;
  void OnEnable() override;
  void OnDisable() override;
  RenderIndexSlot& indexSlot() { return slot_; }

 private:
  RenderIndexSlot slot_;
};

}  // namespace ct
