#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/Viewport.h"
#include "runtime/render/UiGraph.h"

namespace ct {
class Engine;
class UiPointer;
}  // namespace ct

namespace ct::desktop {

class SceneRenderer;
class UiRenderer;
class SceneTarget;

struct FrameCounts {
  std::size_t shapes = 0;       // 3D shapes drawn (those out of the camera's view are not)
  std::size_t sceneDrawCalls = 0;
  std::size_t triangles = 0;      // of the 3D view, the sky's aside
  std::size_t sceneRebuilds = 0;  // times the scene cache was rebuilt from scratch, all told
  std::size_t blocksMerged = 0;   // squares of static shapes merged, all told
  std::size_t blockVertices = 0;  // the merged squares' vertices held for drawing
  std::size_t uiElements = 0;   // UI objects shown
  std::size_t uiDrawCalls = 0;
};

// One frame as the player sees it: the 3D view, the UI over it, then an optional overlay,
// into the framebuffer bound now. Needs a current OpenGL 3.3 core context.
//
// A frame is prepared first: the scene cache brought up to date and the UI graph collected
// (once a frame; the pointer's presses in the next frame hit that same graph). `prepare`
// tells whether anything shown differs from the last frame drawn, so that a still screen
// need not be drawn again; `drawPrepared` draws it. Slow movement alone (a turntable, a coin
// far off: less than kQuickMotion a frame) waits until it adds up to two pixels and
// kSlowMotionFrames frames have passed since the last drawn frame, so it is drawn at most 10
// times a second; quicker movement, movement while the pointer is held (a drag) and any
// other change, a click's among them, are drawn in the frame they happen in.
class Renderer {
 public:
  // Radians of view: two pixels of the 720 of a 60-degree view.
  static constexpr float kVisibleMotion = 0.003f;
  static constexpr float kQuickMotion = 4 * kVisibleMotion;  // eight pixels a frame
  static constexpr int kSlowMotionFrames = 6;

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool init(std::string& error);
  bool prepare(const Engine& engine, int width, int height, const UiPointer* pointer = nullptr,
               const std::vector<std::string>& overlay = {});
  void drawPrepared();
  // Both at once, as a screenshot wants.
  void draw(const Engine& engine, int width, int height, const UiPointer* pointer = nullptr,
            const std::vector<std::string>& overlay = {});
  const FrameCounts& counts() const { return counts_; }
  // Whether the UI's program for plain panels has drawn (made ready by the first frame of a
  // 3D view if no plain panel came before it).
  bool plainPanelsReady() const;
  // The UI as the last prepared frame shows it.
  const std::vector<UiElement>& ui() const { return elements_; }
  // 1 high (the default), 0 low: the 3D view without its blob shadows, its round shapes
  // with fewer sides from half as far.
  void setQuality(int quality);
  // How many times as far round shapes keep their finer details (the quality sets it too).
  void setLodBias(float bias);
  // The share of the picture's size on each side the 3D view is drawn at, then stretched to
  // fill its place (1, the default: the window's own pixels). The UI is always drawn whole.
  void setSceneScale(float scale);

 private:
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<SceneTarget> target_;
  float sceneScale_ = 1.0f;
  long long frame_ = 0;
  FrameCounts counts_;
  const Engine* engine_ = nullptr;
  int width_ = 0, height_ = 0;
  const UiPointer* pointer_ = nullptr;
  std::vector<std::string> overlay_;
  std::vector<UiElement> elements_;
  std::uint64_t signature_ = 0, drawnSignature_ = 0;
  bool sceneMovedSinceDrawn_ = true;
  float motionSinceDrawn_ = 0;
  int framesSinceDrawn_ = 0;
};

}  // namespace ct::desktop
