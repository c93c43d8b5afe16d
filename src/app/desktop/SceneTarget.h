#pragma once

namespace ct::desktop {

struct Viewport;

// A framebuffer the 3D view is drawn into at less than the window's size, then stretched
// (filtered) into the window's place for it; the UI is drawn over it at full size.
// Needs a current OpenGL context.
class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // Draws go to this target, `width` by `height`, from now on; the one they went to before is
  // remembered for `present`. False when the framebuffer cannot be made.
  bool bind(int width, int height);
  // Stretches the picture into `place` of the framebuffer bound before, and binds that again.
  void present(const Viewport& place);

 private:
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  int previous_ = 0;
};

}  // namespace ct::desktop
