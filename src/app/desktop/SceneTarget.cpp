#include "app/desktop/SceneTarget.h"

#include "app/desktop/Gl.h"
#include "app/desktop/Viewport.h"

namespace ct::desktop {

bool SceneTarget::bind(int width, int height) {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous_);
  return framebuffer_.bind(width, height);
}

void SceneTarget::present(const Viewport& place) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous_));
  // Each pixel doubled both ways needs no blend of neighbours: a software rasteriser fills the
  // window that way in well under the time a filtered stretch takes, which is what a slow
  // machine drew small for.
  const bool doubled = framebuffer_.width() * 2 == place.width && framebuffer_.height() * 2 == place.height;
  glBlitFramebuffer(0, 0, framebuffer_.width(), framebuffer_.height(), place.x, place.y, place.x + place.width,
                    place.y + place.height, GL_COLOR_BUFFER_BIT, doubled ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
}

}  // namespace ct::desktop
