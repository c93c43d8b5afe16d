#pragma once

namespace ct::desktop {

// A framebuffer object with colour (RGBA8) and depth (24-bit) renderbuffers of its own,
// `samples` a pixel (0: one). Needs a current OpenGL context, then and when it goes.
class Framebuffer {
 public:
  Framebuffer() = default;
  ~Framebuffer();
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;

  // Binds it for drawing and reading, its storage made anew when the size changed. False
  // when it cannot be completed (then the framebuffer bound before is bound again).
  bool bind(int width, int height, int samples = 0);
  unsigned id() const { return framebuffer_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace ct::desktop
