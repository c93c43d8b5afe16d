/*
 * Builds triangle meshes for primitive shapes and judges from the pixels a shape covers how finely
 * it should be drawn. makeShapeMesh picks side counts for a detail and passes a Builder to one
 * shape function, which adds vertices and joins the returned indices into triangles. The Builder
 * settles the winding and drops degenerate triangles, so shape functions may list corners in
 * either turn. roundRadiusOf measures a placed shape, and detailFor turns that radius and a
 * distance into the detail to ask for.
 */
#include "app/desktop/ShapeMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace ct::desktop {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Appends to a mesh it only refers to, so the mesh must outlive it.
class Builder {
 public:
  explicit Builder(ShapeMesh& mesh) : mesh_(mesh) {}

  // The returned index is 16 bits wide, so a mesh can have at most 65536 vertices. The largest
  // built here, a rounded box at detail 0, has 6 faces of 6 by 6 points, 216 in all.
  std::uint16_t vertex(Vec3 p, Vec3 n, float u, float v) {
    mesh_.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v});
    return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
  }

  // Adds the triangle facing out along its vertices' normals; slivers are dropped.
  void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    const auto& va = mesh_.vertices[a];
    const auto& vb = mesh_.vertices[b];
    const auto& vc = mesh_.vertices[c];
    const Vec3 ab{vb.px - va.px, vb.py - va.py, vb.pz - va.pz};
    const Vec3 ac{vc.px - va.px, vc.py - va.py, vc.pz - va.pz};
    const Vec3 cross = ab.cross(ac);
    // The cross product's length is twice the area. Quads at a sphere's pole have two corners in
    // one place, so one of their two triangles ends here and the other stays.
    if (cross.length() < 1e-7f) return;
    const Vec3 normal{va.nx + vb.nx + vc.nx, va.ny + vb.ny + vc.ny, va.nz + vb.nz + vc.nz};
    // The summed vertex normals tell which side is out; when the winding faces the other way,
    // swapping two corners turns it round.
    if (cross.dot(normal) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }

  // Corners go round the outline in order, since the split runs along the diagonal from a to c.
  void quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }

 private:
  ShapeMesh& mesh_;
};

// Each face gets its own four corners, because a vertex shared between faces could not carry three
// different normals.
void box(Builder& b) {
  struct Face {
    Vec3 normal, u, v;
  };
  const Face faces[] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
  for (const Face& f : faces) {
    // su and sv are -1 or 1: they pick the corner half a unit along each face axis, and (su + 1) /
    // 2 maps them to texture coordinates 0 and 1.
    auto corner = [&](float su, float sv) {
      const Vec3 p = f.normal * 0.5f + f.u * (su * 0.5f) + f.v * (sv * 0.5f);
      return b.vertex(p, f.normal, (su + 1) * 0.5f, (sv + 1) * 0.5f);
    };
    b.quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
  }
}

// Rings of latitude from the bottom pole up; rings at or below the equator sit `drop` lower,
// rings at or above it `drop` higher, so a positive drop stretches a sphere into a capsule.
void roundShape(Builder& b, float drop, int slices, int halfStacks) {
  std::vector<std::pair<float, float>> rings;  // latitude, centre height
  for (int i = -halfStacks; i <= 0; ++i) rings.emplace_back(kPi * 0.5f * i / halfStacks, -drop);
  // A capsule takes the equator a second time, and the gap between the two equal rings becomes its
  // straight side. A sphere starts at 1 instead, as the same ring twice would add only empty
  // quads: with 5 half stacks it has 11 rings.
  for (int i = drop > 0 ? 0 : 1; i <= halfStacks; ++i) rings.emplace_back(kPi * 0.5f * i / halfStacks, drop);
  // The full height, 1 for a sphere and 2 for a capsule with drop 0.5; it scales v to run from 0
  // at the bottom to 1 at the top.
  const float span = 1.0f + 2.0f * drop;
  std::vector<std::uint16_t> previous;
  for (const auto& [lat, centre] : rings) {
    std::vector<std::uint16_t> ring;
    // One vertex more than there are slices: the last lies on the first but has u = 1, so the
    // texture does not run backwards across the closing slice.
    for (int s = 0; s <= slices; ++s) {
      const float lon = 2 * kPi * s / slices;
      const Vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
      const Vec3 p{n.x * 0.5f, n.y * 0.5f + centre, n.z * 0.5f};
      ring.push_back(b.vertex(p, n, static_cast<float>(s) / slices, (p.y + span * 0.5f) / span));
    }
    if (!previous.empty())
      for (int s = 0; s < slices; ++s) b.quad(previous[s], previous[s + 1], ring[s + 1], ring[s]);
    previous = std::move(ring);
  }
}

// Radius 0.5 and height 2, from y = -1 to 1. The side and the caps have separate vertices, since
// their normals meet at a right angle along the rim.
void cylinder(Builder& b, int slices) {
  std::vector<std::uint16_t> bottom, top;
  for (int s = 0; s <= slices; ++s) {
    const float lon = 2 * kPi * s / slices;
    const Vec3 n{std::cos(lon), 0, std::sin(lon)};
    const float u = static_cast<float>(s) / slices;
    bottom.push_back(b.vertex({n.x * 0.5f, -1, n.z * 0.5f}, n, u, 0));
    top.push_back(b.vertex({n.x * 0.5f, 1, n.z * 0.5f}, n, u, 1));
  }
  for (int s = 0; s < slices; ++s) b.quad(bottom[s], bottom[s + 1], top[s + 1], top[s]);
  for (float y : {-1.0f, 1.0f}) {
    // y is -1 or 1, so it serves both as the cap's height and as its unit normal.
    const Vec3 n{0, y, 0};
    const auto centre = b.vertex({0, y, 0}, n, 0.5f, 0.5f);
    std::vector<std::uint16_t> rim;
    for (int s = 0; s <= slices; ++s) {
      const float lon = 2 * kPi * s / slices;
      const float c = std::cos(lon), sn = std::sin(lon);
      rim.push_back(b.vertex({c * 0.5f, y, sn * 0.5f}, n, 0.5f + c * 0.5f, 0.5f + sn * 0.5f));
    }
    for (int s = 0; s < slices; ++s) b.triangle(centre, rim[s], rim[s + 1]);
  }
}

// A square 10 units wide, centred on the origin at y = 0 and facing up. With 10 cells a column i
// lies at x = i - 5, from -5 to 5, one unit apart.
void plane(Builder& b, int cells) {
  const Vec3 up{0, 1, 0};
  std::vector<std::uint16_t> grid;
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      const float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
      grid.push_back(b.vertex({(u - 0.5f) * 10, 0, (v - 0.5f) * 10}, up, u, v));
    }
  // Vertices were added row by row, so the one at column i of row j is grid[j * row + i].
  const int row = cells + 1;
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i)
      b.quad(grid[j * row + i], grid[j * row + i + 1], grid[(j + 1) * row + i + 1], grid[(j + 1) * row + i]);
}

// Flat faces round the y axis from a base ring at y = -0.5 to a tip at y = +0.5.
void cone(Builder& b, int slices) {
  const Vec3 tip{0, 0.5f, 0};
  // Every slice adds its own three vertices with one shared normal; sharing them with the
  // neighbours would smooth the edges away.
  for (int s = 0; s < slices; ++s) {
    const float a0 = 2 * kPi * s / slices, a1 = 2 * kPi * (s + 1) / slices;
    const Vec3 p0{std::cos(a0) * 0.5f, -0.5f, std::sin(a0) * 0.5f}, p1{std::cos(a1) * 0.5f, -0.5f, std::sin(a1) * 0.5f};
    const float mid = (a0 + a1) / 2;
    // Side normal: out by the slope (radius 0.5 over height 1).
    Vec3 n{std::cos(mid), 0.5f, std::sin(mid)};
    // For slope 0.5 the length before this is sqrt(1.25), about 1.118, so the normal leans 0.894
    // out and 0.447 up.
    n = n * (1.0f / n.length());
    const float u0 = static_cast<float>(s) / slices, u1 = static_cast<float>(s + 1) / slices;
    b.triangle(b.vertex(p0, n, u0, 0), b.vertex(p1, n, u1, 0), b.vertex(tip, n, (u0 + u1) / 2, 1));
  }
  const Vec3 down{0, -1, 0};
  const auto centre = b.vertex({0, -0.5f, 0}, down, 0.5f, 0.5f);
  for (int s = 0; s < slices; ++s) {
    const float a0 = 2 * kPi * s / slices, a1 = 2 * kPi * (s + 1) / slices;
    b.triangle(centre, b.vertex({std::cos(a0) * 0.5f, -0.5f, std::sin(a0) * 0.5f}, down, 0.5f + std::cos(a0) * 0.5f, 0.5f + std::sin(a0) * 0.5f),
               b.vertex({std::cos(a1) * 0.5f, -0.5f, std::sin(a1) * 0.5f}, down, 0.5f + std::cos(a1) * 0.5f, 0.5f + std::sin(a1) * 0.5f));
  }
}

// A prism along x whose cross-section is the triangle (z, y) = (-0.5, -0.5), (0.5, -0.5), (apexZ, 0.5).
void prism(Builder& b, float apexZ) {
  const Vec3 corners[3] = {{0, -0.5f, -0.5f}, {0, -0.5f, 0.5f}, {0, 0.5f, apexZ}};
  for (float x : {-0.5f, 0.5f}) {
    // x is -0.5 or 0.5, so doubling it gives the end's unit normal.
    const Vec3 n{x * 2, 0, 0};
    std::uint16_t v[3];
    for (int i = 0; i < 3; ++i) v[i] = b.vertex({x, corners[i].y, corners[i].z}, n, corners[i].z + 0.5f, corners[i].y + 0.5f);
    b.triangle(v[0], v[1], v[2]);
  }
  // Each edge of the cross-section becomes one side face, and the modulo joins the third corner
  // back to the first.
  for (int i = 0; i < 3; ++i) {
    const Vec3 a = corners[i], c = corners[(i + 1) % 3];
    const Vec3 edge = c - a;
    // An edge without length would have no direction and make the normal's scaling divide by zero.
    if (edge.length() < 1e-6f) continue;
    // Out of the triangle: perpendicular to the edge in the (z, y) plane, away from its centre.
    Vec3 n{0, -edge.z, edge.y};
    const Vec3 centre{0, (corners[0].y + corners[1].y + corners[2].y) / 3, (corners[0].z + corners[1].z + corners[2].z) / 3};
    // Traced for a wedge's edge from (z, y) = (-0.5, 0.5) down to (-0.5, -0.5): n is (0, 0, -1),
    // the centre is at z = -1/6, and the dot product is 1/3, so n already points out and is kept.
    if (n.dot(a - centre) < 0) n = n * -1.0f;
    n = n * (1.0f / n.length());
    b.quad(b.vertex({-0.5f, a.y, a.z}, n, 0, 0), b.vertex({0.5f, a.y, a.z}, n, 1, 0), b.vertex({0.5f, c.y, c.z}, n, 1, 1),
           b.vertex({-0.5f, c.y, c.z}, n, 0, 1));
  }
}

void torus(Builder& b, int rings, int sides) {
  // The two add up to an outer radius of 0.5, the same as the other round shapes, and leave a hole
  // of radius 0.1.
  const float ring = 0.3f, tube = 0.2f;
  std::vector<std::uint16_t> previous;
  for (int i = 0; i <= rings; ++i) {
    const float a = 2 * kPi * i / rings;
    const Vec3 out{std::cos(a), 0, std::sin(a)};
    std::vector<std::uint16_t> row;
    for (int j = 0; j <= sides; ++j) {
      const float t = 2 * kPi * j / sides;
      // out and the y axis are perpendicular unit vectors, so n has length 1 without scaling. At t
      // = 0 it points away from the middle, at half a turn towards it.
      const Vec3 n = out * std::cos(t) + Vec3{0, std::sin(t), 0};
      row.push_back(b.vertex(out * ring + n * tube, n, static_cast<float>(i) / rings, static_cast<float>(j) / sides));
    }
    if (!previous.empty())
      for (int j = 0; j < sides; ++j) b.quad(previous[j], previous[j + 1], row[j + 1], row[j]);
    previous = std::move(row);
  }
}

// The 1-cube with its edges rounded to radius `r`: each face is a grid whose outer rows bend
// round the edges, `steps` rows to each face's half of a quarter round, with smooth normals.
void roundedBox(Builder& b, float r, int steps) {
  const float inner = 0.5f - r;
  std::vector<float> at;  // grid lines across a face, spaced for even steps of angle round the edge
  // With r = 0.18 and 2 steps the lines lie at -0.5, -0.395, -0.32, 0.32, 0.395 and 0.5: tan(22.5
  // degrees) * 0.18 is 0.075 past the flat part. Steps must be above 0, as it divides the angle.
  for (int k = steps; k >= 0; --k) at.push_back(-inner - r * std::tan(kPi / 4 * k / steps));
  for (int k = 0; k <= steps; ++k) at.push_back(inner + r * std::tan(kPi / 4 * k / steps));
  struct Face {
    Vec3 normal, u, v;
  };
  const Face faces[] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
  const auto n = static_cast<int>(at.size());
  for (const Face& f : faces) {
    std::vector<std::uint16_t> grid;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const Vec3 p = f.normal * 0.5f + f.u * at[i] + f.v * at[j];
        // The nearest point of the inner cube of half size 0.5 - r. On the flat of a face it lies
        // straight below p; past an edge or corner it stays on that edge or corner, so the
        // direction from it to p fans out.
        const Vec3 core{std::clamp(p.x, -inner, inner), std::clamp(p.y, -inner, inner), std::clamp(p.z, -inner, inner)};
        Vec3 out = p - core;
        // p is r away from the core along the face normal at least, so the length is not zero for
        // a positive r.
        out = out * (1.0f / out.length());
        // Pushing every point to exactly r from the core rounds the edges. A face's outer row ends
        // at 45 degrees, where the neighbouring face's row has the same positions and normals, so
        // no gap or crease shows between them.
        grid.push_back(b.vertex(core + out * r, out, at[i] + 0.5f, at[j] + 0.5f));
      }
    for (int j = 0; j + 1 < n; ++j)
      for (int i = 0; i + 1 < n; ++i)
        b.quad(grid[j * n + i], grid[j * n + i + 1], grid[(j + 1) * n + i + 1], grid[(j + 1) * n + i]);
  }
}

}  // namespace

// Low-poly on purpose: the town's look, and the vertex work a software rasteriser does on
// the calling thread. Coarser details have fewer sides round their curves.
ShapeMesh makeShapeMesh(PrimitiveShape shape, int detail) {
  struct Sides {
    int round, sphereRings, capsuleRings, tube, prism;  // prism: a cylinder's or cone's sides
    int bead, edgeSteps;                                // a rounded box's steps round each half edge
  };
  static constexpr Sides kSides[kStandInDetail + 1] = {
      {16, 5, 4, 8, 12, 8, 2}, {10, 3, 3, 8, 8, 6, 1}, {6, 2, 2, 4, 6, 4, 0}, {5, 2, 1, 3, 5, 4, 0}};
  // One row per detail, picked after clamping. A negative detail, such as detailFor's -1, becomes
  // 0 and gives the full shape, so a caller must leave such a shape out itself.
  const Sides& d = kSides[std::clamp(detail, 0, kStandInDetail)];
  ShapeMesh mesh;
  Builder b(mesh);
  switch (shape) {
    case PrimitiveShape::Box: box(b); break;
    case PrimitiveShape::Sphere: roundShape(b, 0.0f, d.round, d.sphereRings); break;
    case PrimitiveShape::Capsule: roundShape(b, 0.5f, d.round, d.capsuleRings); break;
    case PrimitiveShape::Cylinder: cylinder(b, d.prism); break;
    case PrimitiveShape::Plane: plane(b, 10); break;
    case PrimitiveShape::Cone: cone(b, d.prism); break;
    case PrimitiveShape::Wedge: prism(b, -0.5f); break;
    case PrimitiveShape::Roof: prism(b, 0.0f); break;
    case PrimitiveShape::Torus: torus(b, d.round, d.tube); break;
    case PrimitiveShape::Bead: roundShape(b, 0.0f, d.bead, 2); break;
    case PrimitiveShape::RoundedBox:
      // Details with 0 steps take the plain box, which also keeps roundedBox from dividing by
      // zero.
      if (d.edgeSteps > 0)
        roundedBox(b, 0.18f, d.edgeSteps);
      else
        box(b);
      break;
  }
  return mesh;
}

float roundRadiusOf(PrimitiveShape shape, const Mat4& world) {
  // The length of a column of the matrix is the scale it gives that local axis, whatever the
  // rotation.
  auto axis = [&](int c) { return Vec3{world.at(0, c), world.at(1, c), world.at(2, c)}.length(); };
  switch (shape) {
    case PrimitiveShape::Sphere: return 0.5f * std::max({axis(0), axis(1), axis(2)});
    // Only x and z widen these, as their round section lies across y: scaled by (0.2, 5, 0.2) the
    // radius is 0.1, not 2.5.
    case PrimitiveShape::Cylinder:
    case PrimitiveShape::Capsule:
    case PrimitiveShape::Cone:
    case PrimitiveShape::Torus: return 0.5f * std::max(axis(0), axis(2));
    default: return 0.0f;
  }
}

int detailFor(float boundRadius, float roundRadius, float distance, float pixelsPerRadian) {
  // The floor on distance keeps a shape at the eye from dividing by zero. With 600 pixels per
  // radian at distance 10, a unit covers 60 pixels: a round radius of 0.5 gives 30 and detail 0,
  // 0.2 gives 12 and detail 1, 0.1 gives 6 and detail 2.
  const float perMetre = pixelsPerRadian / std::max(distance, 1e-3f);
  if (boundRadius * perMetre < kLeastPixels) return -1;
  const float pixels = roundRadius * perMetre;
  if (pixels >= kFullDetailPixels) return 0;
  if (pixels >= kMidDetailPixels) return 1;
  return 2;
}

}  // namespace ct::desktop
