#include "content/TownBuilder.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "content/LevelCharacters.h"
#include "content/Shapes.h"
#include "content/TownData.h"
#include "content/WorldEdge.h"
#include "game/gameplay/characterwalk.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/animation/Animator.h"
#include "runtime/physics/Collider.h"

namespace ct {
namespace {

const Color kAsphalt{0.24f, 0.25f, 0.27f, 1};
const Color kMarking{0.95f, 0.95f, 0.9f, 1};
const Color kPavement{0.72f, 0.71f, 0.68f, 1};
const Color kGrass{0.36f, 0.62f, 0.3f, 1};
const Color kTrunk{0.45f, 0.3f, 0.18f, 1};
const Color kLeaves{0.22f, 0.5f, 0.22f, 1};
const Color kLampPost{0.2f, 0.22f, 0.25f, 1};
const Color kLampLight{1.0f, 0.93f, 0.6f, 1};
const Color kShopRed{0.82f, 0.16f, 0.12f, 1};
const Color kShopWall{0.98f, 0.94f, 0.86f, 1};
const Color kGlass{0.35f, 0.5f, 0.62f, 1};

// The layers on the ground, by the height of their tops.
constexpr float kRoadAlongX = 0.02f, kRoadAlongZ = 0.021f;
constexpr float kPavementTop = 0.16f, kLawnTop = 0.25f;

std::vector<float> streetLines(const assets::TownConfig& town) {
  std::vector<float> out;
  for (float v = -town.extent; v <= town.extent + 0.01f; v += town.spacing) out.push_back(v);
  return out;
}

bool listedBlock(const std::vector<assets::Spot>& spots, float x, float z) {
  for (const auto& s : spots)
    if (std::fabs(s.x - x) < 1 && std::fabs(s.z - z) < 1) return true;
  return false;
}

struct Builder {
  Engine& engine;
  const assets::TownConfig& town;
  GameObject& root;
  std::mt19937 random;
  std::vector<CompoundCollider::Box> solids{};

  void solid(Vec3 centre, Vec3 size, float heading = 0) { solids.push_back({centre, size, Quat::euler(0, heading, 0)}); }

  float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
  GameObject& group(const std::string& name) { return engine.CreateObject(name, &root); }
  GameObject& box(GameObject& parent, std::string name, Vec3 centre, Vec3 size, Color color, float heading = 0) {
    return still(shape(engine, &parent, PrimitiveShape::Box, std::move(name), centre, size, color, heading));
  }
  // Town geometry never moves: drawn merged with the rest of its block.
  static GameObject& still(GameObject& o) {
    if (auto* r = o.GetComponent<MeshRenderer>()) r->isStatic = true;
    return o;
  }

  std::vector<float> lines() const { return streetLines(town); }

  void streets() {
    GameObject& streets = group("Streets");
    const float length = 2 * town.extent + town.road + 2 * town.pavement;
    const auto all = lines();
    for (float v : all) {
      box(streets, "Road", {0, kRoadAlongX / 2, v}, {length, 0.02f, town.road}, kAsphalt);
      box(streets, "Road", {v, kRoadAlongZ - 0.01f, 0}, {town.road, 0.02f, length}, kAsphalt);
    }
    // Centre lines: dashes between the crossings.
    GameObject& markings = group("Markings");
    for (float v : all)
      for (float a = -town.extent; a < town.extent; a += town.spacing)
        for (float d = a + town.road / 2 + 2; d < a + town.spacing - town.road / 2 - 1; d += 6) {
          box(markings, "Dash", {d + 1.25f, 0.025f, v}, {2.5f, 0.01f, 0.2f}, kMarking);
          box(markings, "Dash", {v, 0.026f, d + 1.25f}, {0.2f, 0.01f, 2.5f}, kMarking);
        }
  }

  bool listed(const std::vector<assets::Spot>& spots, float x, float z) const { return listedBlock(spots, x, z); }

  void blocks() {
    GameObject& blocks = group("Blocks");
    const auto all = lines();
    const float inner = town.spacing - town.road;
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
      for (std::size_t j = 0; j + 1 < all.size(); ++j) {
        const float cx = all[i] + town.spacing / 2, cz = all[j] + town.spacing / 2;
        box(blocks, "Pavement", {cx, kPavementTop / 2, cz}, {inner, kPavementTop, inner}, kPavement);
        solid({cx, kPavementTop / 2, cz}, {inner, kPavementTop, inner});
        if (std::fabs(cx - town.shop.x) < 1 && std::fabs(cz - town.shop.z) < 1)
          shop(cx, cz);
        else if (listed(town.parks, cx, cz))
          park(cx, cz);
        else
          buildings(cx, cz);
        lamps(cx, cz);
      }
  }

  void buildings(float cx, float cz) {
    GameObject& lot = group("Buildings");
    const float inner = town.spacing - town.road - 2 * town.pavement;
    const float half = inner / 4;
    for (int a = -1; a <= 1; a += 2)
      for (int b = -1; b <= 1; b += 2) {
        const float w = uniform(inner / 2 - 2.5f, inner / 2 - 0.5f), d = uniform(inner / 2 - 2.5f, inner / 2 - 0.5f);
        const float h = uniform(town.minHeight, town.maxHeight);
        Color c = town.palette[random() % town.palette.size()];
        const Vec3 at{cx + a * half, 0.16f + h / 2, cz + b * half};
        box(lot, "Building", at, {w, h, d}, c);
        solid(at, {w, h, d});
        box(lot, "Roof", {at.x, 0.16f + h + 0.2f, at.z}, {w + 0.4f, 0.4f, d + 0.4f}, {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 1});
        // A band of windows round each floor.
        for (float y = 2.5f; y < h - 1; y += 3.2f)
          box(lot, "Windows", {at.x, 0.16f + y, at.z}, {w + 0.05f, 1.1f, d + 0.05f}, kGlass);
      }
  }

  void shop(float cx, float cz) {
    GameObject& shop = group("PizzaShop");
    const float front = cz + (town.spacing - town.road) / 2 - town.pavement - 4;  // faces the street at the block's north
    box(shop, "Walls", {cx, 2.66f, front - 2}, {16, 5, 8}, kShopWall);
    solid({cx, 2.66f, front - 2}, {16, 5, 8});
    box(shop, "Roof", {cx, 5.4f, front - 2}, {16.6f, 0.5f, 8.6f}, kShopRed);
    box(shop, "Window", {cx - 4, 2.4f, front + 2.01f}, {5, 2.4f, 0.1f}, kGlass);
    box(shop, "Door", {cx + 3, 1.7f, front + 2.01f}, {1.8f, 3, 0.1f}, {0.4f, 0.22f, 0.12f, 1});
    for (int s = 0; s < 8; ++s)
      box(shop, "Awning", {cx - 7 + 2 * s + 1, 4.3f, front + 2.8f}, {2, 0.25f, 1.6f}, s % 2 ? kShopWall : kShopRed);
    box(shop, "Sign", {cx, 6.6f, front + 1.5f}, {8, 1.8f, 0.4f}, {0.98f, 0.78f, 0.15f, 1});
    box(shop, "SignText", {cx, 6.6f, front + 1.75f}, {6.5f, 0.7f, 0.05f}, kShopRed);
    shape(engine, &shop, PrimitiveShape::Cylinder, "Oven", {cx + 6, 6.4f, front - 4}, {1.2f, 1.5f, 1.2f},
          {0.5f, 0.5f, 0.52f, 1});
  }

  void tree(GameObject& parent, float x, float z) {
    const float h = uniform(2.2f, 3.4f);
    still(shape(engine, &parent, PrimitiveShape::Cylinder, "Trunk", {x, 0.2f + h / 2, z}, {0.4f, h / 2, 0.4f}, kTrunk));
    solid({x, 0.2f + h / 2, z}, {0.4f, h, 0.4f});
    const float r = uniform(2.4f, 3.4f);
    still(shape(engine, &parent, PrimitiveShape::Sphere, "Crown", {x, 0.2f + h + r * 0.35f, z}, {r, r * 1.1f, r}, kLeaves));
  }

  void park(float cx, float cz) {
    GameObject& park = group("Park");
    const float inner = town.spacing - town.road - 2 * town.pavement;
    box(park, "Lawn", {cx, kLawnTop - 0.05f, cz}, {inner, 0.1f, inner}, kGrass);
    box(park, "Path", {cx, 0.26f, cz}, {inner, 0.02f, 2}, {0.82f, 0.76f, 0.6f, 1});
    for (int t = 0; t < 7; ++t) tree(park, cx + uniform(-inner / 2 + 2, inner / 2 - 2), cz + uniform(-inner / 2 + 2, -2));
    for (int t = 0; t < 3; ++t) tree(park, cx + uniform(-inner / 2 + 2, inner / 2 - 2), cz + uniform(2, inner / 2 - 2));
    box(park, "Bench", {cx + 3, 0.6f, cz + 1.8f}, {2.2f, 0.15f, 0.6f}, {0.55f, 0.35f, 0.2f, 1});
    shape(engine, &park, PrimitiveShape::Cylinder, "Fountain", {cx - 4, 0.5f, cz + 5}, {3, 0.3f, 3},
          {0.6f, 0.75f, 0.85f, 1});
  }

  void lamps(float cx, float cz) {
    GameObject& lamps = group("Lamps");
    // At the building side of the pavement: the kerb side stays clear for riders.
    const float edge = (town.spacing - town.road) / 2 - town.pavement + 0.4f;
    for (float a = -edge + 2; a <= edge - 2; a += town.lampEvery)
      for (const Vec3 at : {Vec3{cx + a, 0, cz + edge}, Vec3{cx + a, 0, cz - edge}, Vec3{cx + edge, 0, cz + a},
                            Vec3{cx - edge, 0, cz + a}}) {
        still(shape(engine, &lamps, PrimitiveShape::Cylinder, "LampPost", {at.x, 2.6f, at.z}, {0.18f, 2.5f, 0.18f}, kLampPost));
        solid({at.x, 2.6f, at.z}, {0.2f, 5, 0.2f});
        still(shape(engine, &lamps, PrimitiveShape::Sphere, "LampLight", {at.x, 5.2f, at.z}, {0.6f, 0.6f, 0.6f}, kLampLight));
      }
  }

  void parkedCars() {
    GameObject& cars = group("ParkedCars");
    const Color colours[] = {{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.35f, 0.75f, 1}, {0.9f, 0.9f, 0.92f, 1},
                             {0.15f, 0.15f, 0.17f, 1}, {0.95f, 0.7f, 0.15f, 1}, {0.3f, 0.6f, 0.4f, 1}};
    int n = 0;
    for (const auto& s : town.parked) {
      GameObject& car = engine.CreateObject("ParkedCar", &cars);
      const Quat heading = Quat::euler(0, s.heading, 0);
      // On its wheels: the highest of what lies under them carries the car.
      float base = 0;
      for (const Vec3 wheel : {Vec3{-0.9f, 0, -1.4f}, Vec3{0.9f, 0, -1.4f}, Vec3{-0.9f, 0, 1.4f}, Vec3{0.9f, 0, 1.4f}}) {
        const Vec3 at = heading.rotate(wheel);
        base = std::max(base, surfaceHeight(town, s.x + at.x, s.z + at.z));
      }
      car.transform().localPosition = {s.x, base, s.z};
      car.transform().localRotation = heading;
      const Color c = colours[n++ % 6];
      solid({s.x, base + 0.9f, s.z}, {1.8f, 1.8f, 4.2f}, s.heading);
      box(car, "Body", {0, 0.75f, 0}, {1.8f, 0.8f, 4.2f}, c);
      box(car, "Cabin", {0, 1.45f, -0.2f}, {1.6f, 0.65f, 2.2f}, kGlass);
      for (int w = 0; w < 4; ++w)
        still(shape(engine, &car, PrimitiveShape::Cylinder, "Wheel", {w % 2 ? 0.9f : -0.9f, 0.35f, w / 2 ? 1.4f : -1.4f},
              {0.7f, 0.12f, 0.7f}, {0.1f, 0.1f, 0.1f, 1}))
            .transform()
            .localRotation = Quat::euler(0, 0, 90);
    }
  }

  void pedestrians() {
    GameObject& people = group("Pedestrians");
    const Color shirts[] = {{0.85f, 0.3f, 0.3f, 1}, {0.3f, 0.5f, 0.85f, 1}, {0.35f, 0.7f, 0.4f, 1},
                            {0.9f, 0.75f, 0.3f, 1}, {0.6f, 0.4f, 0.75f, 1}, {0.95f, 0.6f, 0.4f, 1}};
    int n = 0;
    const float ring = (town.spacing - town.road) / 2 - town.pavement / 2;
    for (const auto& block : town.walkerBlocks) {
      GameObject& circuit = engine.CreateObject("Circuit", &people);
      std::vector<Transform*> points;
      for (const Vec2 corner : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
        GameObject& p = engine.CreateObject("Point", &circuit);
        const float x = block.x + corner.x * ring, z = block.z + corner.y * ring;
        p.transform().localPosition = {x, surfaceHeight(town, x, z), z};
        points.push_back(&p.transform());
      }
      GameObject& walker = pedestrian(engine, people, shirts[n % 6], n % 3 == 1);
      ++n;
      auto& walk = walker.AddComponent<characterwalk>();
      walk.MovePos = points;
      walk.walkspeed = 2.2f + 0.3f * static_cast<float>(n % 3);
      walk.IdleTime = 2;
      walk.isWalking = n % 2 == 0;
    }
  }
};

}  // namespace

float surfaceHeight(const assets::TownConfig& town, float x, float z) {
  float top = 0;
  const auto all = streetLines(town);
  const float length = 2 * town.extent + town.road + 2 * town.pavement;
  for (float v : all) {
    if (std::fabs(z - v) <= town.road / 2 && std::fabs(x) <= length / 2) top = std::max(top, kRoadAlongX);
    if (std::fabs(x - v) <= town.road / 2 && std::fabs(z) <= length / 2) top = std::max(top, kRoadAlongZ);
  }
  const float pavement = (town.spacing - town.road) / 2, lawn = pavement - town.pavement;
  for (std::size_t i = 0; i + 1 < all.size(); ++i)
    for (std::size_t j = 0; j + 1 < all.size(); ++j) {
      const float cx = all[i] + town.spacing / 2, cz = all[j] + town.spacing / 2;
      const float dx = std::fabs(x - cx), dz = std::fabs(z - cz);
      if (dx > pavement || dz > pavement) continue;
      top = std::max(top, kPavementTop);
      const bool park = !(std::fabs(cx - town.shop.x) < 1 && std::fabs(cz - town.shop.z) < 1) &&
                        listedBlock(town.parks, cx, cz);
      if (park && dx <= lawn && dz <= lawn) top = std::max(top, kLawnTop);
    }
  return top;
}

GameObject& buildTown(Engine& engine, const assets::TownConfig& town) {
  GameObject& root = engine.CreateObject("Town");
  Builder b{engine, town, root, std::mt19937(town.seed)};
  b.streets();
  b.blocks();
  b.parkedCars();
  b.pedestrians();
  root.AddComponent<CompoundCollider>().boxes = std::move(b.solids);
  buildWorldEdge(engine, &root, townArea(town));
  return root;
}

}  // namespace ct
