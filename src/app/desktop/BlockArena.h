#pragma once
#include <cstdint>
#include <vector>

#include "app/desktop/SpanAllocator.h"

namespace ct::desktop {

// A vertex of a merged square: placed in the world, lit, its colour in it.
struct BlockVertex {
  float px, py, pz;
  float u, v;
  float r, g, b;
};

// One vertex buffer for every merged square of the town, and each frame one list of the
// indices it draws, behind one vertex array: a software rasteriser pays for every buffer
// switched and every range drawn, and here a frame's squares of one texture are a range or
// a few. A square merged again gives its vertices' place back.
// Needs a current OpenGL context from the first `add` until it is destroyed.
class BlockArena {
 public:
  BlockArena() = default;
  ~BlockArena();
  BlockArena(const BlockArena&) = delete;
  BlockArena& operator=(const BlockArena&) = delete;

  // Copies `vertices` in; indices into the whole buffer are the span's first plus the
  // vertex's place in `vertices`.
  SpanAllocator::Span add(const std::vector<BlockVertex>& vertices);
  void remove(const SpanAllocator::Span& span);
  // A fresh store for the `count` indices the frame draws (`glDrawElements` from byte offset
  // 4 × first once the vertex array is bound); `write` fills it, a run at a time.
  void stream(std::size_t count);
  void write(std::size_t first, const std::vector<std::uint32_t>& indices);
  unsigned vertexArray();
  std::size_t verticesHeld() const { return spans_.used(); }

 private:
  void pointVertexArray();

  SpanAllocator spans_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace ct::desktop
