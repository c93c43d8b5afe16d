#pragma once
#include <string>

#include "app/desktop/GlProgram.h"
#include "runtime/Math.h"

namespace ct {
class Camera;
}

namespace ct::desktop {

// The sky behind the scene: the camera's background colour overhead, fading to its horizon
// (see Camera::horizon) at eye level and below, whichever way the camera looks.
class SkyPass {
 public:
  SkyPass() = default;
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  bool init(std::string& error);
  // Into the viewport set now, where the depth buffer is still clear; depth is not written.
  void draw(const Camera& camera);

 private:
  GlProgram program_;
  unsigned vao_ = 0;
  int uForward_ = -1, uRight_ = -1, uUp_ = -1, uZenith_ = -1, uHorizon_ = -1;
};

}  // namespace ct::desktop
