#pragma once
#include "app/desktop/Framebuffer.h"

namespace ct::desktop {

struct Viewport;

// A framebuffer the 3D view is drawn into at less than the window's size, then stretched
// into the window's place for it (filtered, or each pixel doubled at exactly half the size); the UI is drawn over it at full size.
// Needs a current OpenGL context.
class SceneTarget {
 public:
  // Draws go to this target, `width` by `height`, from now on; the one they went to before is
  // remembered for `present`. False when the framebuffer cannot be made.
  bool bind(int width, int height);
  // Stretches the picture into `place` of the framebuffer bound before, and binds that again.
  void present(const Viewport& place);

 private:
  Framebuffer framebuffer_;
  int previous_ = 0;
};

}  // namespace ct::desktop
