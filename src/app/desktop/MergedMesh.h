#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "app/desktop/BlockMesh.h"
#include "app/desktop/ShapeMesh.h"
#include "runtime/Math.h"
#include "runtime/render/MergedShapes.h"

namespace ct::desktop {

// A group of merged shapes made into one mesh in the group's own units, the colour in each
// vertex; drawn as a single instance placed by the group's object. Its vertex array also
// reads the instance attributes (4-12) from the buffer bound when it is drawn.
//
// The mesh is drawn in chunks of whole shapes, each spanning at most `kChunkVertices`
// vertices: a software rasteriser shades the vertices of a short index range once each, but
// sends a longer range through a small vertex cache that shades many of them again.
struct MergedMesh {
  static constexpr std::size_t kChunkVertices = 1024;
  struct Chunk {
    int firstIndex = 0, indexCount = 0, baseVertex = 0;
  };
  unsigned vao = 0, vbo = 0, ibo = 0;
  std::vector<Chunk> chunks;  // 16-bit indices, counted from each chunk's base vertex
  std::size_t shapes = 0;
  Vec3 centre;       // of the sphere that bounds it, in the group's units
  float radius = 0;
  bool seeThrough = false;
  long long lastDrawn = 0;  // the frame it was last wanted in

  MergedMesh() = default;
  ~MergedMesh();
  MergedMesh(const MergedMesh&) = delete;
  MergedMesh& operator=(const MergedMesh&) = delete;
};

// Needs a current OpenGL context.
// Its shapes at `detail` (see ShapeMesh.h); at the coarsest, their stand-ins when the group
// asks for more steps than there are details.
std::unique_ptr<MergedMesh> bakeMerged(const MergedShapes& group, const ShapeSet& shapes, int detail, int firstInstanceAttrib);

}  // namespace ct::desktop
