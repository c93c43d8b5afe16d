/*
 * Works out the town's drivable rectangle and road lines, walls the rectangle in, and sets up the
 * respawn that returns strayed vehicles. The DrivableArea from townArea feeds both of the other
 * functions. They also share the wall's thickness, so the respawn limits always lie outside the
 * wall.
 */
#include "content/WorldEdge.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/Shapes.h"
#include "content/TownData.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Collider.h"

namespace ct {
namespace {

constexpr float kThickness = 0.8f, kHeight = 1.3f, kBand = 0.35f, kStripe = 6;
const Color kConcrete{0.7f, 0.7f, 0.68f, 1};
const Color kRed{0.85f, 0.15f, 0.12f, 1};
const Color kStripeWhite{0.96f, 0.96f, 0.94f, 1};

GameObject& still(GameObject& o) {
  if (auto* r = o.GetComponent<MeshRenderer>()) r->isStatic = true;
  return o;
}

}  // namespace

DrivableArea townArea(const assets::TownConfig& town) {
  DrivableArea area;
  // With extent 100, road 8 and spacing 50, reach is 105 and v takes -100, -50, 0, 50 and 100,
  // giving ten roads. Spacing must be above zero for the loop to end; the 0.01 absorbs rounding
  // that could drop the last line.
  const float reach = town.extent + town.road / 2 + 1;
  area.min = {-reach, -reach};
  area.max = {reach, reach};
  for (float v = -town.extent; v <= town.extent + 0.01f; v += town.spacing) {
    area.roads.push_back({{-town.extent, v}, {town.extent, v}});
    area.roads.push_back({{v, -town.extent}, {v, town.extent}});
  }
  // A negative extent yields no lines, so one zero-length road at the origin keeps the list from
  // being empty.
  if (area.roads.empty()) area.roads.push_back({{0, 0}, {0, 0}});
  return area;
}

GameObject& buildWorldEdge(Engine& engine, GameObject* parent, const DrivableArea& area) {
  GameObject& edge = engine.CreateObject("Edge", parent);
  auto& walls = edge.AddComponent<CompoundCollider>();
  const float y = area.ground + kHeight / 2;
  // Each side runs past the corners so they close.
  struct Side {
    Vec3 from;
    Vec3 along;
    float length;
  };
  // Only the two sides along x run past the corners, by one thickness at each end; the sides along
  // z fit between them. The inner faces lie on the area's border.
  const float w = area.max.x - area.min.x + 2 * kThickness, d = area.max.y - area.min.y + 2 * kThickness;
  const Side sides[] = {
      {{area.min.x - kThickness, y, area.min.y - kThickness / 2}, {1, 0, 0}, w},
      {{area.min.x - kThickness, y, area.max.y + kThickness / 2}, {1, 0, 0}, w},
      {{area.min.x - kThickness / 2, y, area.min.y}, {0, 0, 1}, d - 2 * kThickness},
      {{area.max.x + kThickness / 2, y, area.min.y}, {0, 0, 1}, d - 2 * kThickness},
  };
  for (const Side& s : sides) {
    const bool alongX = s.along.x != 0;
    const Vec3 middle = s.from + s.along * (s.length / 2);
    const Vec3 size = alongX ? Vec3{s.length, kHeight, kThickness} : Vec3{kThickness, kHeight, s.length};
    walls.boxes.push_back({middle, size, Quat::identity()});
    still(shape(engine, &edge, PrimitiveShape::Box, "Wall", middle, {size.x, size.y - kBand, size.z}, kConcrete));
    // The stripe count is rounded and the length then divided evenly, so no cut stripe is left
    // over: 211.6 gives 35 stripes of about 6.05.
    const int stripes = std::max(1, static_cast<int>(std::lround(s.length / kStripe)));
    const float stripe = s.length / static_cast<float>(stripes);
    for (int i = 0; i < stripes; ++i) {
      const Vec3 at = s.from + s.along * (stripe * (static_cast<float>(i) + 0.5f)) + Vec3{0, kHeight / 2 - kBand / 2, 0};
      // The extra 0.02 lifts the band 0.01 off each wall face, since coplanar faces would flicker.
      const Vec3 band = alongX ? Vec3{stripe, kBand, kThickness + 0.02f} : Vec3{kThickness + 0.02f, kBand, stripe};
      still(shape(engine, &edge, PrimitiveShape::Box, "Stripe", at, band, i % 2 ? kStripeWhite : kRed));
    }
  }
  return edge;
}

RoadRespawn& keepOnRoads(Engine& engine, const DrivableArea& area, std::vector<GameObject*> vehicles) {
  GameObject& keeper = engine.CreateObject("RoadRespawn");
  auto& respawn = keeper.AddComponent<RoadRespawn>();
  respawn.roads = area.roads;
  // Beyond the wall's far side a vehicle has crossed it.
  const float margin = kThickness + 0.5f;
  respawn.areaMin = {area.min.x - margin, area.min.y - margin};
  respawn.areaMax = {area.max.x + margin, area.max.y + margin};
  respawn.roadHeight = area.ground;
  respawn.floor = area.ground - 5;
  respawn.vehicles = std::move(vehicles);
  return respawn;
}

}  // namespace ct
