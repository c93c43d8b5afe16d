#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/Viewport.h"

namespace ct {
class Engine;
class UiPointer;
}  // namespace ct

namespace ct::desktop {

class SceneRenderer;
class UiRenderer;

struct FrameCounts {
  std::size_t shapes = 0;       // 3D shapes drawn (those out of the camera's view are not)
  std::size_t sceneDrawCalls = 0;
  std::size_t sceneRebuilds = 0;  // times the scene cache was rebuilt from scratch, all told
  std::size_t uiElements = 0;   // UI objects shown
  std::size_t uiDrawCalls = 0;
};

// One frame as the player sees it: the 3D view, the UI over it, then an optional overlay,
// into the framebuffer bound now. Needs a current OpenGL 3.3 core context.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool init(std::string& error);
  void draw(const Engine& engine, int width, int height, const UiPointer* pointer = nullptr,
            const std::vector<std::string>& overlay = {});
  const FrameCounts& counts() const { return counts_; }
  // 1 high (the default), 0 low: the 3D view without its blob shadows.
  void setQuality(int quality);

 private:
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  long long frame_ = 0;
  FrameCounts counts_;
};

}  // namespace ct::desktop
