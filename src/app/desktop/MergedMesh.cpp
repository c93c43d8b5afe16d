/*
 * Bakes the parts of a group into one vertex and one index buffer, so that the whole group needs
 * no transform or colour per part when drawn. bakeMerged moves each part's vertices into the
 * group's space, splits the result into chunks with 16-bit indices, measures a bounding sphere and
 * then records the buffers in a vertex array. The MergedMesh it returns owns these GL objects and
 * deletes them with itself.
 */
#include "app/desktop/MergedMesh.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "app/desktop/Gl.h"

namespace ct::desktop {
namespace {

// The attrib calls in bakeMerged read this layout by offset, so a change to the fields needs one
// there too.
struct Vertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
  float r, g, b, a;
};

const ShapeMesh& standIn(PrimitiveShape shape) {
  static const std::array<ShapeMesh, kPrimitiveShapeCount> meshes = [] {
    std::array<ShapeMesh, kPrimitiveShapeCount> out;
    for (int s = 0; s < kPrimitiveShapeCount; ++s)
      out[static_cast<std::size_t>(s)] = makeShapeMesh(static_cast<PrimitiveShape>(s), kStandInDetail);
    return out;
  }();
  return meshes[static_cast<std::size_t>(shape)];
}

}  // namespace

// Needs the context that made the objects to be current; an id of 0 was not created.
MergedMesh::~MergedMesh() {
  if (ibo) glDeleteBuffers(1, &ibo);
  if (vbo) glDeleteBuffers(1, &vbo);
  if (vao) glDeleteVertexArrays(1, &vao);
}

std::unique_ptr<MergedMesh> bakeMerged(const MergedShapes& group, const ShapeSet& shapes, int detail, int firstInstanceAttrib) {
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;
  auto mesh = std::make_unique<MergedMesh>();
  Vec3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
  const bool standIns = detail == kShapeDetails - 1 && group.coarser >= kStandInDetail;
  for (const MergedShapes::Part& part : group.parts()) {
    const ShapeMesh& shape = standIns ? standIn(part.shape) : shapes[static_cast<std::size_t>(part.shape)][static_cast<std::size_t>(detail)];
    // A shape is not split between chunks. With 900 vertices in the chunk, a shape of 200 would
    // make 1100, over 1024, so a new chunk starts with its base vertex at the current end of the
    // buffer.
    if (mesh->chunks.empty() ||
        vertices.size() + shape.vertices.size() - static_cast<std::size_t>(mesh->chunks.back().baseVertex) >
            MergedMesh::kChunkVertices)
      mesh->chunks.push_back({static_cast<int>(indices.size()), 0, static_cast<int>(vertices.size())});
    MergedMesh::Chunk& chunk = mesh->chunks.back();
    const Mat4& w = part.local;
    const Mat4 n = w.normalMatrix();
    const Color c = part.color;
    const auto base = static_cast<std::uint16_t>(vertices.size() - static_cast<std::size_t>(chunk.baseVertex));
    for (const ShapeMesh::Vertex& v : shape.vertices) {
      const Vec3 p = w.transformPoint({v.px, v.py, v.pz});
      Vec3 normal = n.transformDirection({v.nx, v.ny, v.nz});
      const float len = normal.length();
      // Scaling parts change the normal's length, so it is brought back to 1; a zero normal is
      // left alone to avoid dividing by zero.
      if (len > 0) normal = normal * (1.0f / len);
      vertices.push_back({p.x, p.y, p.z, normal.x, normal.y, normal.z, v.u, v.v, c.r, c.g, c.b, c.a});
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    // A mirroring part turns the winding over; swap it back so one front face serves all.
    const bool mirrored = w.determinant3() < 0;
    // With base 100, a triangle 4, 5, 6 becomes 104, 105, 106, or 104, 106, 105 when mirrored.
    for (std::size_t k = 0; k < shape.indices.size(); k += 3) {
      indices.push_back(static_cast<std::uint16_t>(base + shape.indices[k]));
      indices.push_back(static_cast<std::uint16_t>(base + shape.indices[k + (mirrored ? 2 : 1)]));
      indices.push_back(static_cast<std::uint16_t>(base + shape.indices[k + (mirrored ? 1 : 2)]));
    }
    chunk.indexCount = static_cast<int>(indices.size()) - chunk.firstIndex;
    mesh->seeThrough = mesh->seeThrough || c.a < 1.0f;
    ++mesh->shapes;
  }
  // The sphere goes round the bounding box: a box of 2 by 2 by 1 has a diagonal of 3 and so a
  // radius of 1.5. An empty group keeps radius 0, not the huge starting bounds.
  if (!vertices.empty()) {
    mesh->centre = (low + high) * 0.5f;
    mesh->radius = (high - low).length() * 0.5f;
  }
  glGenVertexArrays(1, &mesh->vao);
  glGenBuffers(1, &mesh->vbo);
  glGenBuffers(1, &mesh->ibo);
  glBindVertexArray(mesh->vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
  // The vertex array remembers this binding, so it must be bound before this and unbound only at
  // the end.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  auto attrib = [&](GLuint at, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  };
  attrib(0, 3, offsetof(Vertex, px));
  attrib(1, 3, offsetof(Vertex, nx));
  attrib(2, 2, offsetof(Vertex, u));
  attrib(3, 4, offsetof(Vertex, r));
  // A divisor of 1 steps these nine attributes once per instance instead of once per vertex. Their
  // pointers are not set here.
  for (int a = firstInstanceAttrib; a <= firstInstanceAttrib + 8; ++a) {
    glEnableVertexAttribArray(static_cast<GLuint>(a));
    glVertexAttribDivisor(static_cast<GLuint>(a), 1);
  }
  glBindVertexArray(0);
  return mesh;
}

}  // namespace ct::desktop
