#include "app/desktop/BlockMesh.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>


namespace ct::desktop {

void BlockMeshDeleter::operator()(BlockMesh* mesh) const { delete mesh; }

float BlockMesh::distanceFrom(const Vec3& eye) const {
  const Vec3 nearest{std::clamp(eye.x, low.x, high.x), std::clamp(eye.y, low.y, high.y), std::clamp(eye.z, low.z, high.z)};
  return (nearest - eye).length();
}

int BlockMesh::tierAt(float distance) {
  int tier = 0;
  while (tier + 1 < kTiers && distance >= kTierFrom[static_cast<std::size_t>(tier + 1)]) ++tier;
  return tier;
}

// As the shapes' vertex stage lights them: sky light from above, faces turned down get a
// little less of the ambient.
Color BlockMesh::lit(Color surface, const Vec3& normal, const Sunlight& sun) {
  const float diffuse = std::max(0.0f, -(normal.x * sun.direction.x + normal.y * sun.direction.y + normal.z * sun.direction.z));
  const float sky = 0.85f + 0.15f * normal.y;
  return {surface.r * (sun.ambient.r * sky + sun.color.r * diffuse), surface.g * (sun.ambient.g * sky + sun.color.g * diffuse),
          surface.b * (sun.ambient.b * sky + sun.color.b * diffuse), surface.a};
}

std::array<bool, BlockMesh::kFacings> BlockMesh::facingsSeenFrom(const Vec3& eye) const {
  std::array<bool, kFacings> seen{};
  const float at[] = {eye.x, eye.y, eye.z};
  for (int f = 0; f < kAnyFacing; ++f) {
    const auto& [lo, hi] = facingBounds[static_cast<std::size_t>(f)];
    const float low[] = {lo.x, lo.y, lo.z}, high[] = {hi.x, hi.y, hi.z};
    const int axis = f / 2;
    // A face turned to +x shows only from beyond its plane on that side.
    seen[static_cast<std::size_t>(f)] = f % 2 == 0 ? at[axis] > low[axis] : at[axis] < high[axis];
  }
  seen[kAnyFacing] = true;
  return seen;
}

BlockMesh::~BlockMesh() {
  for (const Group& g : groups) arena->remove(g.vertices);
}

namespace {

// The axis facing of a triangle whose corners' normals (`a`, `b`, `c`, of unit length) agree
// with each other, with one axis, and with the way its corners wind (to the front face, as
// the view's culling sees it); any other is `kAnyFacing`.
int facingOf(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& a, const Vec3& b, const Vec3& c) {
  constexpr float kAligned = 0.9999f;
  if (a.dot(b) < kAligned || a.dot(c) < kAligned) return BlockMesh::kAnyFacing;
  // Our shapes wind clockwise as their outside is seen, so this cross product points out.
  const Vec3 wound = (p1 - p0).cross(p2 - p0);
  const float length = wound.length();
  if (length <= 0 || wound.dot(a) < kAligned * length) return BlockMesh::kAnyFacing;
  const float along[] = {a.x, a.y, a.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (along[axis] >= kAligned) return axis * 2;
    if (along[axis] <= -kAligned) return axis * 2 + 1;
  }
  return BlockMesh::kAnyFacing;
}

// The detail a shape is drawn at from a tier, or -1 where that tier leaves it out.
int detailInTier(const PlacedShape& placed, int tier) {
  if (tier == 0) return 0;
  const float from = BlockMesh::kTierFrom[static_cast<std::size_t>(tier)];
  if (from >= BlockMesh::kDetailDistance && placed.radius < BlockMesh::kSmallRadius) return -1;
  return detailFor(placed.radius, placed.roundRadius, from, BlockMesh::kReferencePixelsPerRadian);
}

}  // namespace

std::unique_ptr<BlockMesh, BlockMeshDeleter> bakeBlock(const StaticBlock& block, const SceneCache& cache, const ShapeSet& shapes,
                                                      const BlockMesh::Sunlight& sun, BlockArena& arena) {
  struct Pending {
    SpriteRef texture;
    std::vector<BlockMesh::Vertex> vertices;
    std::vector<Vec3> normals;  // of the vertices, while merging
    std::array<std::array<std::vector<std::uint32_t>, BlockMesh::kFacings>, BlockMesh::kTiers> indices;
    std::array<std::size_t, BlockMesh::kTiers> shapes{};
  };
  std::map<const Sprite*, Pending> byTexture;
  std::unique_ptr<BlockMesh, BlockMeshDeleter> mesh(new BlockMesh);
  mesh->sun = sun;
  mesh->arena = &arena;
  mesh->facingBounds.fill({{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}});
  for (std::size_t i : block.members) {
    const PlacedShape& placed = cache.member(i);
    const Material& material = *placed.renderer->material;
    Pending& out = byTexture[material.texture.get()];
    out.texture = material.texture;
    const Mat4& w = placed.world;
    const Mat4 n = w.normalMatrix();
    const Color c = material.color;
    // A mirroring scale turns the winding over; swap it back so one front face serves all.
    const bool mirrored = w.determinant3() < 0;
    // Each detail's vertices once, shared by the tiers that draw it.
    std::array<std::uint32_t, kShapeDetails> base{};
    std::array<bool, kShapeDetails> added{};
    for (int tier = 0; tier < BlockMesh::kTiers; ++tier) {
      const int detail = detailInTier(placed, tier);
      if (detail < 0) continue;
      const auto d = static_cast<std::size_t>(detail);
      const ShapeMesh& shape = shapes[static_cast<std::size_t>(placed.renderer->shape)][d];
      if (!added[d]) {
        added[d] = true;
        base[d] = static_cast<std::uint32_t>(out.vertices.size());
        for (const ShapeMesh::Vertex& v : shape.vertices) {
          const Vec3 p = w.transformPoint({v.px, v.py, v.pz});
          Vec3 normal = n.transformDirection({v.nx, v.ny, v.nz});
          const float len = normal.length();
          if (len > 0) normal = normal * (1.0f / len);
          const Color face = BlockMesh::lit(c, normal, sun);
          out.vertices.push_back({p.x, p.y, p.z, v.u * material.textureScale.x, v.v * material.textureScale.y, face.r, face.g, face.b});
          out.normals.push_back(normal);
          mesh->low = {std::min(mesh->low.x, p.x), std::min(mesh->low.y, p.y), std::min(mesh->low.z, p.z)};
          mesh->high = {std::max(mesh->high.x, p.x), std::max(mesh->high.y, p.y), std::max(mesh->high.z, p.z)};
        }
      }
      for (std::size_t k = 0; k < shape.indices.size(); k += 3) {
        const std::uint32_t corner[] = {base[d] + shape.indices[k], base[d] + shape.indices[k + (mirrored ? 2 : 1)],
                                        base[d] + shape.indices[k + (mirrored ? 1 : 2)]};
        auto at = [&](int j) {
          const BlockMesh::Vertex& v = out.vertices[corner[j]];
          return Vec3{v.px, v.py, v.pz};
        };
        const int facing = facingOf(at(0), at(1), at(2), out.normals[corner[0]], out.normals[corner[1]], out.normals[corner[2]]);
        auto& [lo, hi] = mesh->facingBounds[static_cast<std::size_t>(facing)];
        for (int j = 0; j < 3; ++j) {
          const Vec3 p = at(j);
          lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
          hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        auto& indices = out.indices[static_cast<std::size_t>(tier)][static_cast<std::size_t>(facing)];
        indices.insert(indices.end(), std::begin(corner), std::end(corner));
      }
      ++out.shapes[static_cast<std::size_t>(tier)];
    }
  }
  for (auto& [key, pending] : byTexture) {
    BlockMesh::Group g;
    g.texture = pending.texture;
    std::vector<std::uint32_t> indices;
    for (std::size_t t = 0; t < BlockMesh::kTiers; ++t) {
      g.tiers[t].shapes = pending.shapes[t];
      for (std::size_t f = 0; f < BlockMesh::kFacings; ++f) {
        const auto& from = pending.indices[t][f];
        g.tiers[t].facings[f] = {static_cast<int>(indices.size()), static_cast<int>(from.size())};
        indices.insert(indices.end(), from.begin(), from.end());
      }
    }
    g.vertices = arena.add(pending.vertices);
    for (std::uint32_t& i : indices) i += static_cast<std::uint32_t>(g.vertices.first);
    g.indices = std::move(indices);
    mesh->shapes += pending.shapes[0];
    mesh->groups.push_back(std::move(g));
  }
  return mesh;
}

}  // namespace ct::desktop
