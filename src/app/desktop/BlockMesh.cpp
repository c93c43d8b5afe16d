#include "app/desktop/BlockMesh.h"

#include <algorithm>
#include <cstddef>
#include <map>

#include "app/desktop/Gl.h"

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

BlockMesh::~BlockMesh() {
  for (Group& g : groups) {
    glDeleteBuffers(1, &g.ibo);
    glDeleteBuffers(1, &g.vbo);
    glDeleteVertexArrays(1, &g.vao);
  }
}

namespace {

// The detail a shape is drawn at from a tier, or -1 where that tier leaves it out.
int detailInTier(const PlacedShape& placed, int tier) {
  if (tier == 0) return 0;
  const float from = BlockMesh::kTierFrom[static_cast<std::size_t>(tier)];
  if (from >= BlockMesh::kDetailDistance && placed.radius < BlockMesh::kSmallRadius) return -1;
  return detailFor(placed.radius, placed.roundRadius, from, BlockMesh::kReferencePixelsPerRadian);
}

}  // namespace

std::unique_ptr<BlockMesh, BlockMeshDeleter> bakeBlock(const StaticBlock& block, const SceneCache& cache, const ShapeSet& shapes,
                                                      const BlockMesh::Sunlight& sun) {
  struct Pending {
    SpriteRef texture;
    std::vector<BlockMesh::Vertex> vertices;
    std::array<std::vector<std::uint32_t>, BlockMesh::kTiers> indices;
    std::array<std::size_t, BlockMesh::kTiers> shapes{};
  };
  std::map<const Sprite*, Pending> byTexture;
  std::unique_ptr<BlockMesh, BlockMeshDeleter> mesh(new BlockMesh);
  mesh->sun = sun;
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
          mesh->low = {std::min(mesh->low.x, p.x), std::min(mesh->low.y, p.y), std::min(mesh->low.z, p.z)};
          mesh->high = {std::max(mesh->high.x, p.x), std::max(mesh->high.y, p.y), std::max(mesh->high.z, p.z)};
        }
      }
      auto& indices = out.indices[static_cast<std::size_t>(tier)];
      for (std::size_t k = 0; k < shape.indices.size(); k += 3) {
        indices.push_back(base[d] + shape.indices[k]);
        indices.push_back(base[d] + shape.indices[k + (mirrored ? 2 : 1)]);
        indices.push_back(base[d] + shape.indices[k + (mirrored ? 1 : 2)]);
      }
      ++out.shapes[static_cast<std::size_t>(tier)];
    }
  }
  for (auto& [key, pending] : byTexture) {
    BlockMesh::Group g;
    g.texture = pending.texture;
    std::vector<std::uint32_t> indices;
    for (std::size_t t = 0; t < BlockMesh::kTiers; ++t) {
      g.tiers[t] = {static_cast<int>(indices.size()), static_cast<int>(pending.indices[t].size()), pending.shapes[t]};
      indices.insert(indices.end(), pending.indices[t].begin(), pending.indices[t].end());
    }
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pending.vertices.size() * sizeof(BlockMesh::Vertex)),
                 pending.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(BlockMesh::Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BlockMesh::Vertex, px)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BlockMesh::Vertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BlockMesh::Vertex, r)));
    glBindVertexArray(0);
    mesh->shapes += pending.shapes[0];
    mesh->groups.push_back(std::move(g));
  }
  return mesh;
}

}  // namespace ct::desktop
