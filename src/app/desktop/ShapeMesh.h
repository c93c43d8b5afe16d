#pragma once
#include <cstdint>
#include <vector>

#include "runtime/render/Matrix.h"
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

// Detail 0 is the shape as designed; 1 and 2 have fewer sides round their curves, a rounded
// box fewer steps round its edges and at 2 none (boxes, planes, wedges and roofs are the same
// at every detail).
inline constexpr int kShapeDetails = 3;
// Past them, for a see-through stand-in only: fewer sides still (five round a curve, three
// round a tube, a capsule's round ends as points), within the shape's size but not reaching
// it on every side.
inline constexpr int kStandInDetail = kShapeDetails;
ShapeMesh makeShapeMesh(PrimitiveShape shape, int detail = 0);

// The radius of a shape's round cross-section as placed by `world`, which is what its sides are
// judged by (a lamp post is thin however tall it is); 0 for a shape without curves.
float roundRadiusOf(PrimitiveShape shape, const Mat4& world);

// How a shape at `distance` is drawn, by the pixels its radii cover (`pixelsPerRadian`: half
// the view's height in pixels over the tangent of half its angle): -1 when its bounding radius
// is under half a pixel and it is left out, otherwise the detail for its round radius.
inline constexpr float kFullDetailPixels = 24.0f, kMidDetailPixels = 8.0f, kLeastPixels = 0.5f;
int detailFor(float boundRadius, float roundRadius, float distance, float pixelsPerRadian);

}  // namespace ct::desktop
