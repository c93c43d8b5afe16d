#pragma once
#include <cstdint>
#include <vector>

#include "runtime/render/MeshRenderer.h"

namespace ct::desktop {

// Triangles of one primitive shape: position, normal, texture coordinate per vertex.
// Every triangle winds so that (b - a) x (c - a) points out of the shape.
struct ShapeMesh {
  struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
  };
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;
};

ShapeMesh makeShapeMesh(PrimitiveShape shape);

}  // namespace ct::desktop
