#pragma once
#include <array>
#include <memory>
#include <vector>

#include "app/desktop/SceneCache.h"
#include "app/desktop/ShapeMesh.h"
#include "runtime/ui/Sprite.h"

namespace ct::desktop {

// A block's static shapes merged in world space: one mesh per texture, the colour in each
// vertex, so the whole block is a draw or two. The shapes of each mesh come large first, so
// that far away, where doors and windows are a few pixels in the fog, drawing only the
// first `farIndexCount` indices leaves the small ones out.
struct BlockMesh {
  static constexpr float kSmallRadius = 1.5f;     // metres: a door, a window, a trunk
  static constexpr float kDetailDistance = 90.0f;  // small shapes are drawn up to this far

  struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
    float r, g, b, a;
  };
  struct Group {
    SpriteRef texture;  // none: plain colours
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0, farIndexCount = 0;
    std::size_t shapes = 0, farShapes = 0;
  };
  std::vector<Group> groups;
  Vec3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
  std::size_t shapes = 0;

  // Distance from `eye` to the nearest point of the block's bounds.
  float distanceFrom(const Vec3& eye) const;

  BlockMesh() = default;
  ~BlockMesh();
  BlockMesh(const BlockMesh&) = delete;
  BlockMesh& operator=(const BlockMesh&) = delete;
};

// Needs a current OpenGL context.
std::unique_ptr<BlockMesh, BlockMeshDeleter> bakeBlock(const StaticBlock& block, const SceneCache& cache,
                                                       const std::array<ShapeMesh, kPrimitiveShapeCount>& shapes);

}  // namespace ct::desktop
