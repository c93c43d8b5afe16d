#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/desktop/ShapeMesh.h"

namespace ct::desktop {
namespace {

struct ShapeCase {
  const char* name;
  PrimitiveShape shape;
  Vec3 extent;  // half sizes along x, y, z
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, HaveTheDocumentedSize) {
  for (int detail = 0; detail < kShapeDetails; ++detail) {
    SCOPED_TRACE("detail " + std::to_string(detail));
    const ShapeMesh mesh = makeShapeMesh(GetParam().shape, detail);
    Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    for (const auto& v : mesh.vertices) {
      low = {std::min(low.x, v.px), std::min(low.y, v.py), std::min(low.z, v.pz)};
      high = {std::max(high.x, v.px), std::max(high.y, v.py), std::max(high.z, v.pz)};
    }
    const Vec3 e = GetParam().extent;
    EXPECT_NEAR(high.x, e.x, 1e-5f);
    EXPECT_NEAR(low.x, -e.x, 1e-5f);
    EXPECT_NEAR(high.y, e.y, 1e-5f);
    EXPECT_NEAR(low.y, -e.y, 1e-5f);
    // Round shapes reach z = 0.5 only between slices: the fewer the slices, the less near.
    const float slack = detail == 0 ? 1e-2f : 0.07f;
    EXPECT_NEAR(high.z, e.z, slack);
    EXPECT_NEAR(low.z, -e.z, slack);
  }
}

TEST_P(Shapes, EveryTriangleFacesOutwardWithUnitNormals) {
  for (int detail = 0; detail <= kStandInDetail; ++detail) {
    SCOPED_TRACE("detail " + std::to_string(detail));
    const ShapeMesh mesh = makeShapeMesh(GetParam().shape, detail);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (const auto& v : mesh.vertices) {
      EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f, 1e-5f);
      EXPECT_GE(v.u, 0.0f);
      EXPECT_LE(v.u, 1.0f);
      EXPECT_GE(v.v, 0.0f);
      EXPECT_LE(v.v, 1.0f);
    }
    const PrimitiveShape shape = GetParam().shape;
    Vec3 inside;
    for (const auto& v : mesh.vertices) inside = inside + Vec3{v.px, v.py, v.pz} * (1.0f / mesh.vertices.size());
    // Convex shapes: out is away from a point inside. The plane faces up; the torus away from its tube's core.
    auto outward = [&](Vec3 p) {
      if (shape == PrimitiveShape::Plane) return Vec3{0, 1, 0};
      if (shape == PrimitiveShape::Torus) {
        const float r = std::sqrt(p.x * p.x + p.z * p.z);
        return p - Vec3{p.x / r * 0.3f, 0, p.z / r * 0.3f};
      }
      return p - inside;
    };
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      const auto& a = mesh.vertices.at(mesh.indices[i]);
      const auto& b = mesh.vertices.at(mesh.indices[i + 1]);
      const auto& c = mesh.vertices.at(mesh.indices[i + 2]);
      const Vec3 ab{b.px - a.px, b.py - a.py, b.pz - a.pz}, ac{c.px - a.px, c.py - a.py, c.pz - a.pz};
      const Vec3 cross = ab.cross(ac);
      const Vec3 out = outward({(a.px + b.px + c.px) / 3, (a.py + b.py + c.py) / 3, (a.pz + b.pz + c.pz) / 3});
      ASSERT_GT(cross.dot(out), 0.0f) << GetParam().name << " triangle " << i / 3;
    }
  }
}

// Coarser details of a round shape have fewer triangles; flat shapes are the same at each.
TEST_P(Shapes, CoarserDetailsHaveFewerTrianglesOnlyWhereTheShapeIsRound) {
  const PrimitiveShape shape = GetParam().shape;
  const bool round = shape == PrimitiveShape::Sphere || shape == PrimitiveShape::Capsule ||
                     shape == PrimitiveShape::Cylinder || shape == PrimitiveShape::Cone || shape == PrimitiveShape::Torus ||
                     shape == PrimitiveShape::Bead || shape == PrimitiveShape::RoundedBox;
  for (int detail = 1; detail < kShapeDetails; ++detail) {
    const std::size_t finer = makeShapeMesh(shape, detail - 1).indices.size(), coarser = makeShapeMesh(shape, detail).indices.size();
    if (round)
      EXPECT_LT(coarser, finer) << "detail " << detail;
    else
      EXPECT_EQ(coarser, finer) << "detail " << detail;
  }
}

// A stand-in has no more triangles than the coarsest detail, fewer where its curves can lose
// sides, and keeps within the shape's size while filling most of it.
TEST_P(Shapes, AStandInIsCoarserStillWithinTheShapesSize) {
  const PrimitiveShape shape = GetParam().shape;
  const ShapeMesh coarsest = makeShapeMesh(shape, kShapeDetails - 1), standIn = makeShapeMesh(shape, kStandInDetail);
  const bool fewer = shape == PrimitiveShape::Sphere || shape == PrimitiveShape::Capsule ||
                     shape == PrimitiveShape::Cylinder || shape == PrimitiveShape::Cone || shape == PrimitiveShape::Torus;
  if (fewer)
    EXPECT_LT(standIn.indices.size(), coarsest.indices.size());
  else
    EXPECT_EQ(standIn.indices.size(), coarsest.indices.size());
  Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
  for (const auto& v : standIn.vertices) {
    low = {std::min(low.x, v.px), std::min(low.y, v.py), std::min(low.z, v.pz)};
    high = {std::max(high.x, v.px), std::max(high.y, v.py), std::max(high.z, v.pz)};
  }
  const Vec3 e = GetParam().extent;
  const float lows[] = {low.x, low.y, low.z}, highs[] = {high.x, high.y, high.z}, extents[] = {e.x, e.y, e.z};
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE("axis " + std::to_string(axis));
    EXPECT_GE(lows[axis], -extents[axis] - 1e-5f);
    EXPECT_LE(highs[axis], extents[axis] + 1e-5f);
    EXPECT_GE(highs[axis] - lows[axis], 1.6f * extents[axis]);
  }
}

INSTANTIATE_TEST_SUITE_P(All, Shapes,
                         ::testing::Values(ShapeCase{"box", PrimitiveShape::Box, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"sphere", PrimitiveShape::Sphere, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"cylinder", PrimitiveShape::Cylinder, {0.5f, 1, 0.5f}},
                                           ShapeCase{"capsule", PrimitiveShape::Capsule, {0.5f, 1, 0.5f}},
                                           ShapeCase{"plane", PrimitiveShape::Plane, {5, 0, 5}},
                                           ShapeCase{"cone", PrimitiveShape::Cone, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"wedge", PrimitiveShape::Wedge, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"roof", PrimitiveShape::Roof, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"torus", PrimitiveShape::Torus, {0.5f, 0.2f, 0.5f}},
                                           ShapeCase{"bead", PrimitiveShape::Bead, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"roundedbox", PrimitiveShape::RoundedBox, {0.5f, 0.5f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where a shape's top is: the ramp's high end at the back, the roof's ridge along x over
// the middle, the cone's tip on the axis.
struct TopCase {
  const char* name;
  PrimitiveShape shape;
  Vec2 xRange, zRange;  // of every vertex at the top, y = 0.5
};

class ShapeTops : public ::testing::TestWithParam<TopCase> {};

TEST_P(ShapeTops, LieWhereTheShapeListSays) {
  const ShapeMesh mesh = makeShapeMesh(GetParam().shape);
  int top = 0;
  for (const auto& v : mesh.vertices) {
    if (v.py < 0.5f - 1e-5f) continue;
    ++top;
    EXPECT_GE(v.px, GetParam().xRange.x - 1e-5f);
    EXPECT_LE(v.px, GetParam().xRange.y + 1e-5f);
    EXPECT_GE(v.pz, GetParam().zRange.x - 1e-5f);
    EXPECT_LE(v.pz, GetParam().zRange.y + 1e-5f);
  }
  EXPECT_GT(top, 0);
}

INSTANTIATE_TEST_SUITE_P(All, ShapeTops,
                         ::testing::Values(TopCase{"wedge", PrimitiveShape::Wedge, {-0.5f, 0.5f}, {-0.5f, -0.5f}},
                                           TopCase{"roof", PrimitiveShape::Roof, {-0.5f, 0.5f}, {0, 0}},
                                           TopCase{"cone", PrimitiveShape::Cone, {0, 0}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A shape's detail goes by the pixels its round radius covers, whether it is drawn at all by
// those of its bounding radius: 623.5 pixels a radian is a 60-degree view 720 pixels high.
TEST(ShapeDetail, GoesByThePixelsTheShapeCoversOnScreen) {
  struct Case {
    const char* name;
    float bound, round, distance, pixelsPerRadian;
    int detail;
  } cases[] = {
      {"a ball close by", 1.0f, 1.0f, 10.0f, 623.5f, 0},                 // 62 px
      {"a lamp's globe across the street", 0.3f, 0.3f, 10.0f, 623.5f, 1},  // 18.7 px
      {"a lamp's globe down the street", 0.3f, 0.3f, 40.0f, 623.5f, 2},    // 4.7 px
      {"a lamp post close by", 2.0f, 0.06f, 5.0f, 623.5f, 2},              // 7.5 px thick
      {"a box", 1.0f, 0.0f, 10.0f, 623.5f, 2},                             // no curves: any detail is the box
      {"a crumb", 0.01f, 0.01f, 40.0f, 623.5f, -1},                        // a sixth of a pixel: left out
      {"the globe in a view four times as high", 0.3f, 0.3f, 40.0f, 4 * 623.5f, 1},
      {"at the eye", 0.3f, 0.3f, 0.0f, 623.5f, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(detailFor(c.bound, c.round, c.distance, c.pixelsPerRadian), c.detail) << c.name;
}

// Thin or flat placements have a small round radius; shapes without curves have none.
TEST(ShapeDetail, TheRoundRadiusIsTheCrossSectionsAsPlaced) {
  const Mat4 pole = Mat4::trs({3, 0, 0}, Quat::identity(), {0.12f, 4, 0.12f});
  EXPECT_NEAR(roundRadiusOf(PrimitiveShape::Cylinder, pole), 0.06f, 1e-5f);
  EXPECT_NEAR(roundRadiusOf(PrimitiveShape::Sphere, pole), 2.0f, 1e-5f);
  EXPECT_NEAR(roundRadiusOf(PrimitiveShape::Torus, Mat4::trs({}, Quat::euler(0, 0, 90), {0.8f, 0.3f, 0.8f})), 0.4f, 1e-5f);
  EXPECT_EQ(roundRadiusOf(PrimitiveShape::Box, pole), 0.0f);
}

}  // namespace
}  // namespace ct::desktop
