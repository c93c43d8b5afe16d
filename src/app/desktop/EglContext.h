#pragma once
#include <string>

namespace ct::desktop {

// An OpenGL 3.3 core context without any window or display server: Mesa's surfaceless
// EGL platform (software rendering by llvmpipe where there is no graphics card), else the
// first EGL device, else the default EGL display. Frames go into framebuffer objects.
class EglContext {
 public:
  EglContext() = default;
  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  bool create(std::string& error);
  bool makeCurrent();
  // Leaves the thread with no current context, so that a window's GLX context can become
  // current on it (a thread holds one current context across EGL and GLX).
  void release();
  const std::string& platform() const { return platform_; }

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
  std::string platform_;
};

}  // namespace ct::desktop
