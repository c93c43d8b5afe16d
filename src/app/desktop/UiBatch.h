#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/GlProgram.h"
#include "app/desktop/Viewport.h"
#include "runtime/Math.h"

namespace ct::desktop {

struct GlTexture;

// Collects a frame's textured, tinted triangles in reference pixels, then sends them to the
// graphics card in one upload and as few draws as the changes of texture and clip allow.
class UiBatch {
 public:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
  };

  UiBatch() = default;
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  bool init(std::string& error);
  void begin(const Viewport& viewport);
  // Only the part of the screen inside `clip` (reference pixels) is drawn into; none = all.
  void setClip(const std::optional<UiRect>& clip);
  void setTexture(const GlTexture& texture);
  // Triangles from here on are their vertices' colour alone, no texture (an untextured panel).
  void setPlain();
  void triangle(const Vertex& a, const Vertex& b, const Vertex& c);
  void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color color);
  // Uploads what was collected since `begin` and draws it.
  void end();
  // From the next `end` on, until a plain triangle has been drawn: one of no area is drawn,
  // so that the plain program is made ready (asked for by the first frame of a 3D view,
  // before any riding).
  void warmPlain() { warmPlain_ = true; }
  bool plainDrawn() const { return plainDrawn_; }
  std::size_t drawCalls() const { return drawCalls_; }

 private:
  GlProgram program_, plain_;
  int projection_ = -1, plainProjection_ = -1;
  unsigned vao_ = 0, vbo_ = 0, texture_ = 0;  // texture 0: plain
  std::size_t bufferCapacity_ = 0;
  struct Run {
    std::size_t first = 0, count = 0;
    unsigned texture = 0;
    Viewport::PixelRect scissor{};
    bool warmUp = false;  // draws nothing, not counted
  };
  void closeRun();

  std::optional<UiRect> clip_;
  Viewport::PixelRect scissor_{};
  Viewport viewport_;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  std::size_t runStart_ = 0;
  std::size_t drawCalls_ = 0;
  bool warmPlain_ = false, plainDrawn_ = false;
};

}  // namespace ct::desktop
