#pragma once
#include <array>
#include <memory>
#include <vector>

#include "app/desktop/BlockArena.h"
#include "app/desktop/SceneCache.h"
#include "app/desktop/ShapeMesh.h"
#include "runtime/ui/Sprite.h"

namespace ct::desktop {

// The detail of each shape of every primitive, as the renderer and the block meshes share them.
using ShapeSet = std::array<std::array<ShapeMesh, kShapeDetails>, kPrimitiveShapeCount>;

// A block's static shapes merged in world space: one mesh per texture, the colour in each
// vertex, held in the town's `BlockArena`, so that a frame's blocks of one texture can be a
// single draw. Each mesh holds the block as it is drawn from
// each band of distance (`kTierFrom`): in a farther band its round shapes have fewer sides, the
// ones under a pixel are left out, and beyond `kDetailDistance` so are the small ones (doors,
// windows, trunks: a few pixels in the fog). Distances are as a 60-degree view 720 pixels
// high sees them.
struct BlockMesh {
  static constexpr float kSmallRadius = 1.5f;      // metres: a door, a window, a trunk
  static constexpr float kDetailDistance = 90.0f;  // small shapes are drawn up to this far
  static constexpr int kTiers = 6;
  static constexpr std::array<float, kTiers> kTierFrom{0.0f, 15.0f, 40.0f, kDetailDistance, 180.0f, 360.0f};
  // Half of 720 over the tangent of 30 degrees.
  static constexpr float kReferencePixelsPerRadian = 623.54f;

  // The sun a block is lit by: its light is worked out once, when the block is merged, and
  // kept in the vertex colours (static shapes are flat-faced and do not move).
  struct Sunlight {
    Vec3 direction;  // unit, the way the light travels
    Color color, ambient;
    bool operator==(const Sunlight&) const = default;
  };
  // The colour of a face turned to `normal` (unit) under `sun`.
  static Color lit(Color surface, const Vec3& normal, const Sunlight& sun);

  using Vertex = BlockVertex;
  // Which way a triangle faces: along one of the six axes (the sides of most of a town's
  // boxes: +x, -x, +y, -y, +z, -z), or any other way.
  static constexpr int kFacings = 7;
  static constexpr int kAnyFacing = 6;
  struct Range {
    int firstIndex = 0, indexCount = 0;
  };
  // A tier's triangles one facing after another, in that order.
  struct Tier {
    std::array<Range, kFacings> facings{};
    std::size_t shapes = 0;
  };
  struct Group {
    SpriteRef texture;  // none: plain colours
    SpanAllocator::Span vertices;        // in the arena
    std::vector<std::uint32_t> indices;  // into the arena's vertex buffer, the tiers' ranges
    std::array<Tier, kTiers> tiers{};
  };
  std::vector<Group> groups;
  BlockArena* arena = nullptr;  // where the groups are held
  Sunlight sun;
  Vec3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
  // Bounds of the triangles of each axis facing: seen from behind all of them, none shows.
  std::array<std::pair<Vec3, Vec3>, kFacings> facingBounds;
  std::size_t shapes = 0;

  // The facings some triangle of which may turn its front to `eye` (the rest the renderer's
  // culling would drop after their vertices had been worked out).
  std::array<bool, kFacings> facingsSeenFrom(const Vec3& eye) const;

  // Distance from `eye` to the nearest point of the block's bounds.
  float distanceFrom(const Vec3& eye) const;
  // The band a block at `distance` (as the reference view sees it) is drawn from.
  static int tierAt(float distance);

  BlockMesh() = default;
  ~BlockMesh();
  BlockMesh(const BlockMesh&) = delete;
  BlockMesh& operator=(const BlockMesh&) = delete;
};

// Needs a current OpenGL context.
std::unique_ptr<BlockMesh, BlockMeshDeleter> bakeBlock(const StaticBlock& block, const SceneCache& cache, const ShapeSet& shapes,
                                                      const BlockMesh::Sunlight& sun, BlockArena& arena);

}  // namespace ct::desktop
