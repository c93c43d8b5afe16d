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

BlockMesh::~BlockMesh() {
  for (Group& g : groups) {
    glDeleteBuffers(1, &g.ibo);
    glDeleteBuffers(1, &g.vbo);
    glDeleteVertexArrays(1, &g.vao);
  }
}

std::unique_ptr<BlockMesh, BlockMeshDeleter> bakeBlock(const StaticBlock& block, const SceneCache& cache,
                                                       const std::array<ShapeMesh, kPrimitiveShapeCount>& shapes) {
  struct Pending {
    SpriteRef texture;
    std::vector<BlockMesh::Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::size_t shapes = 0, largeShapes = 0;
    int largeIndices = 0;
  };
  std::map<const Sprite*, Pending> byTexture;
  std::unique_ptr<BlockMesh, BlockMeshDeleter> mesh(new BlockMesh);
  std::vector<std::size_t> members = block.members;
  std::stable_partition(members.begin(), members.end(),
                        [&](std::size_t i) { return cache.member(i).radius >= BlockMesh::kSmallRadius; });
  for (std::size_t i : members) {
    const PlacedShape& placed = cache.member(i);
    const Material& material = *placed.renderer->material;
    Pending& out = byTexture[material.texture.get()];
    out.texture = material.texture;
    ++out.shapes;
    const ShapeMesh& shape = shapes[static_cast<std::size_t>(placed.renderer->shape)];
    const Mat4& w = placed.world;
    const Mat4 n = w.normalMatrix();
    const Color c = material.color;
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (const ShapeMesh::Vertex& v : shape.vertices) {
      const Vec3 p = w.transformPoint({v.px, v.py, v.pz});
      Vec3 normal = n.transformDirection({v.nx, v.ny, v.nz});
      const float len = normal.length();
      if (len > 0) normal = normal * (1.0f / len);
      out.vertices.push_back({p.x, p.y, p.z, normal.x, normal.y, normal.z, v.u * material.textureScale.x,
                              v.v * material.textureScale.y, c.r, c.g, c.b, c.a});
      mesh->low = {std::min(mesh->low.x, p.x), std::min(mesh->low.y, p.y), std::min(mesh->low.z, p.z)};
      mesh->high = {std::max(mesh->high.x, p.x), std::max(mesh->high.y, p.y), std::max(mesh->high.z, p.z)};
    }
    // A mirroring scale turns the winding over; swap it back so one front face serves all.
    const bool mirrored = w.determinant3() < 0;
    for (std::size_t k = 0; k < shape.indices.size(); k += 3) {
      out.indices.push_back(base + shape.indices[k]);
      out.indices.push_back(base + shape.indices[k + (mirrored ? 2 : 1)]);
      out.indices.push_back(base + shape.indices[k + (mirrored ? 1 : 2)]);
    }
    if (placed.radius >= BlockMesh::kSmallRadius) {
      out.largeIndices = static_cast<int>(out.indices.size());
      ++out.largeShapes;
    }
  }
  for (auto& [key, pending] : byTexture) {
    BlockMesh::Group g;
    g.texture = pending.texture;
    g.shapes = pending.shapes;
    g.farShapes = pending.largeShapes;
    g.indexCount = static_cast<int>(pending.indices.size());
    g.farIndexCount = pending.largeIndices;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pending.vertices.size() * sizeof(BlockMesh::Vertex)),
                 pending.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pending.indices.size() * sizeof(std::uint32_t)),
                 pending.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(BlockMesh::Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BlockMesh::Vertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BlockMesh::Vertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BlockMesh::Vertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BlockMesh::Vertex, r)));
    glBindVertexArray(0);
    mesh->shapes += g.shapes;
    mesh->groups.push_back(std::move(g));
  }
  return mesh;
}

}  // namespace ct::desktop
