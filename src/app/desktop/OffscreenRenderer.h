#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Picture.h"

namespace ct {
class Engine;
class UiPointer;
}  // namespace ct

namespace ct::desktop {

class EglContext;
class Framebuffer;
class Renderer;

// Draws frames exactly as the window would show them, without any display: an EGL context
// of its own (see EglContext) and a framebuffer object of the frame's size. Between frames
// the thread is left without a current context, so a window can open on it too.
class OffscreenRenderer {
 public:
  static constexpr int kWidth = 1280, kHeight = 720;

  OffscreenRenderer();
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  bool init(std::string& error);
  // The current frame of the engine's scene, rows top to bottom; `pointer` gives the
  // buttons their hovered and pressed looks.
  bool capture(const Engine& engine, Picture& out, std::string& error, const UiPointer* pointer = nullptr,
               int width = kWidth, int height = kHeight, const std::vector<std::string>& overlay = {});
  // The frame at 1280x720 as a PNG file (replaced atomically).
  bool screenshot(Engine& engine, const std::filesystem::path& png, std::string& error);

  // The context is current only while a frame is drawn; benchmarks that draw through
  // renderer() themselves make it current first.
  bool makeCurrent();
  void release();
  Renderer& renderer() { return *renderer_; }
  const std::string& platform() const;

 private:
  // Binds the framebuffer, of that size.
  bool resize(int width, int height, std::string& error);

  std::unique_ptr<EglContext> context_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Framebuffer> framebuffer_;
};

}  // namespace ct::desktop
