#include "content/TownBuilder.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "content/LevelCharacters.h"
#include "content/Shapes.h"
#include "content/TownData.h"
#include "content/ShopSign.h"
#include "content/TownTextures.h"
#include "content/WorldEdge.h"
#include "game/gameplay/characterwalk.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/animation/Animator.h"
#include "runtime/physics/Collider.h"
#include "runtime/render/GroundShadows.h"
#include "runtime/render/Light.h"

namespace ct {
namespace {

const Color kAsphalt{0.24f, 0.25f, 0.27f, 1};
const Color kPavement{0.72f, 0.71f, 0.68f, 1};
const Color kGrass{0.36f, 0.62f, 0.3f, 1};
const Color kTrunk{0.45f, 0.3f, 0.18f, 1};
const Color kLeaves{0.22f, 0.5f, 0.22f, 1};
const Color kLampPost{0.2f, 0.22f, 0.25f, 1};
const Color kLampLight{1.0f, 0.93f, 0.6f, 1};
const Color kShopRed{0.82f, 0.16f, 0.12f, 1};
const Color kShopWall{0.98f, 0.94f, 0.86f, 1};
const Color kGlass{0.35f, 0.5f, 0.62f, 1};
const Color kKerb{0.8f, 0.79f, 0.76f, 1};
const Color kDoor{0.34f, 0.24f, 0.18f, 1};
const Color kAwnings[] = {{0.78f, 0.2f, 0.16f, 1}, {0.18f, 0.45f, 0.35f, 1}, {0.2f, 0.32f, 0.6f, 1}, {0.9f, 0.62f, 0.15f, 1}};

// The metres one repeat of each town picture covers.
constexpr float kAsphaltTile = 4, kPavingTile = 1.2f, kGrassTile = 3, kBay = 3.2f;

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

// The way along the ground a direction points (north when it points straight down).
Vec2 flat(const Vec3& d) {
  const float length = std::hypot(d.x, d.z);
  return length > 1e-4f ? Vec2{d.x / length, d.z / length} : Vec2{0, 1};
}

struct Builder {
  Engine& engine;
  const assets::TownConfig& town;
  GameObject& root;
  std::mt19937 random;
  std::vector<CompoundCollider::Box> solids{};
  // The saved "Quality" (0 low, 1 high, high when absent): low leaves the town's broad
  // surfaces plain, windows as bands of glass, and the sky without clouds, which costs a
  // software rasteriser less. Road paint always wears its picture.
  bool detailed = engine.settings().GetInt("Quality", 1) > 0;

  std::vector<GroundShadows::Patch> shade{};
  // Which way shadows fall on the ground, and how far per metre of height: from the scene's
  // sun (made before the town), else the renderer's default one.
  Vec3 sunDown = (Light::sun(engine) ? Light::sun(engine)->transform().rotation() : Quat::euler(50, -30, 0)).rotate({0, 0, 1});
  Vec2 away = flat(sunDown);
  float reach = std::min(3.0f, std::hypot(sunDown.x, sunDown.z) / std::max(0.05f, -sunDown.y));

  void solid(Vec3 centre, Vec3 size, float heading = 0) { solids.push_back({centre, size, Quat::euler(0, heading, 0)}); }

  void patch(float x, float z, float width, float length, float heading, float opacity) {
    shade.push_back({{x, surfaceHeight(town, x, z) + 0.03f, z}, width, length, heading, opacity});
  }
  // What something `height` tall and `width` across standing at (x, z) throws: a streak away
  // from the sun, lying flat on each surface it crosses (a piece on the pavement, the next on
  // the road or the lawn beyond the step), so none hangs in the air or sinks under a lawn.
  void castShadow(float x, float z, float height, float width, float opacity) {
    const float length = height * reach, step = 0.25f;
    const float heading = std::atan2(away.x, away.y) * 57.2958f;
    auto groundAt = [&](float t) { return surfaceHeight(town, x + away.x * t, z + away.y * t); };
    float from = 0, ground = groundAt(0);
    auto lay = [&](float to) {
      const float mid = (from + to) / 2;
      shade.push_back({{x + away.x * mid, ground + 0.03f, z + away.y * mid}, width, to - from + width, heading, opacity});
    };
    for (float t = step; t < length; t += step) {
      const float here = groundAt(t);
      if (std::fabs(here - ground) < 0.005f) continue;
      // The step lies in the last stride: found to a millimetre, the pieces meet there.
      float before = t - step, after = t;
      while (after - before > 0.001f) {
        const float mid = (before + after) / 2;
        (std::fabs(groundAt(mid) - ground) < 0.005f ? before : after) = mid;
      }
      lay(after);
      from = after;
      ground = here;
    }
    lay(length);
  }
  // Where a wall meets the ground the sky's light is least: a soft band along each side.
  void wallFoot(Vec3 centre, Vec3 size, float heading = 0) {
    const float band = 2.0f, ground = surfaceHeight(town, centre.x, centre.z) + 0.03f;
    const Quat turn = Quat::euler(0, heading, 0);
    for (int side = 0; side < 4; ++side) {
      const bool alongX = side < 2;
      const float out = side % 2 ? 1.0f : -1.0f;
      const Vec3 offset = turn.rotate(alongX ? Vec3{0, 0, out * size.z / 2} : Vec3{out * size.x / 2, 0, 0});
      shade.push_back({{centre.x + offset.x, ground, centre.z + offset.z}, band, (alongX ? size.x : size.z) + band * 0.5f,
                       heading + (alongX ? 90.0f : 0.0f), 0.42f});
    }
  }

  float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
  GameObject& group(const std::string& name) { return engine.CreateObject(name, &root); }
  GameObject& box(GameObject& parent, std::string name, Vec3 centre, Vec3 size, Color color, float heading = 0) {
    return still(shape(engine, &parent, PrimitiveShape::Box, std::move(name), centre, size, color, heading));
  }
  // Wears a tiling picture, repeated `scale` times across each face, when the quality is high.
  GameObject& textured(GameObject& o, const SpriteRef& picture, Vec2 scale) const {
    return detailed ? painted(o, picture, scale) : o;
  }
  static GameObject& painted(GameObject& o, const SpriteRef& picture, Vec2 scale) {
    auto& m = *o.GetComponent<MeshRenderer>()->material;
    m.texture = picture;
    m.textureScale = scale;
    return o;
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
      const Vec2 along{length / kAsphaltTile, town.road / kAsphaltTile};
      textured(box(streets, "Road", {0, kRoadAlongX / 2, v}, {length, 0.02f, town.road}, kAsphalt),
               townTextures::asphalt(), along);
      textured(box(streets, "Road", {v, kRoadAlongZ - 0.01f, 0}, {town.road, 0.02f, length}, kAsphalt),
               townTextures::asphalt(), {along.y, along.x});
    }
    // Centre lines between the crossings, painted dashes on one strip of road per stretch,
    // clear of the zebra crossings at each end.
    GameObject& markings = group("Markings");
    const float clear = town.road / 2 + 4, stretch = town.spacing - 2 * clear;
    for (float v : all)
      for (float a = -town.extent; a < town.extent; a += town.spacing) {
        const float mid = a + town.spacing / 2;
        const Vec2 repeat{1, std::round(stretch / 6)};
        painted(box(markings, "CentreLine", {mid, 0.025f, v}, {0.8f, 0.01f, stretch}, {1, 1, 1, 1}, 90),
                 townTextures::dashes(), repeat);
        painted(box(markings, "CentreLine", {v, 0.026f, mid}, {0.8f, 0.01f, stretch}, {1, 1, 1, 1}), townTextures::dashes(),
                 repeat);
      }
    // A zebra crossing on each street leaving a junction, its stripes along the street.
    GameObject& crossings = group("Crossings");
    const float from = town.road / 2 + 0.8f, stripe = 2.2f, width = town.road - 1.1f;
    const Vec2 stripes{1, std::round(width / 1.1f)};
    for (float vx : all)
      for (float vz : all)
        for (float side : {-1.0f, 1.0f}) {
          const float out = side * (from + stripe / 2);
          if (std::fabs(vx + out) <= length / 2)
            painted(box(crossings, "Zebra", {vx + out, 0.027f, vz}, {stripe, 0.01f, width}, {1, 1, 1, 1}),
                     townTextures::zebra(), stripes);
          if (std::fabs(vz + out) <= length / 2)
            painted(box(crossings, "Zebra", {vx, 0.028f, vz + out}, {stripe, 0.01f, width}, {1, 1, 1, 1}, 90),
                     townTextures::zebra(), stripes);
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
        textured(box(blocks, "Pavement", {cx, kPavementTop / 2, cz}, {inner, kPavementTop, inner}, kPavement),
                 townTextures::paving(), {inner / kPavingTile, inner / kPavingTile});
        solid({cx, kPavementTop / 2, cz}, {inner, kPavementTop, inner});
        kerbs(blocks, cx, cz, inner);
        if (std::fabs(cx - town.shop.x) < 1 && std::fabs(cz - town.shop.z) < 1)
          shop(cx, cz);
        else if (listed(town.parks, cx, cz))
          park(cx, cz);
        else
          buildings(cx, cz);
        lamps(cx, cz);
      }
  }

  // A pale stone edge round the pavement, a hair above it so the two never flicker.
  void kerbs(GameObject& parent, float cx, float cz, float inner) {
    const float edge = inner / 2 - 0.14f, top = kPavementTop + 0.006f;
    for (float side : {-1.0f, 1.0f}) {
      box(parent, "Kerb", {cx, top / 2, cz + side * edge}, {inner + 0.02f, top, 0.3f}, kKerb);
      box(parent, "Kerb", {cx + side * edge, top / 2 + 0.001f, cz}, {0.3f, top, inner + 0.02f}, kKerb);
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
        const int style = static_cast<int>(random() % townTextures::kFacadeStyles);
        const float floors = std::max(1.0f, std::round(h / kBay)), bays = std::max(1.0f, std::round((w + d) / 2 / kBay));
        textured(box(lot, "Building", at, {w, h, d}, c), townTextures::facade(style), {bays, floors});
        solid(at, {w, h, d});
        wallFoot(at, {w, h, d});
        if (!detailed)
          for (float y = 2.5f; y < h - 1; y += kBay)
            box(lot, "Windows", {at.x, 0.16f + y, at.z}, {w + 0.05f, 1.1f, d + 0.05f}, kGlass);
        // The roof's edge: a darker cornice standing a little proud of the walls, and its cap.
        const Color edge{c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 1};
        box(lot, "Roof", {at.x, 0.16f + h + 0.2f, at.z}, {w + 0.4f, 0.4f, d + 0.4f}, edge);
        box(lot, "RoofTop", {at.x, 0.16f + h + 0.41f, at.z}, {w - 0.2f, 0.04f, d - 0.2f}, {0.5f, 0.5f, 0.52f, 1});
        frontDoor(lot, at, {w, h, d}, b, c);
      }
  }

  // The door on the side facing the street, under a little canopy; every other building has
  // a shop on its ground floor instead: a window, a striped awning and a sign board.
  void frontDoor(GameObject& lot, Vec3 at, Vec3 size, int facing, Color wall) {
    const float face = at.z + facing * (size.z / 2 + 0.03f), out = static_cast<float>(facing);
    const float x = at.x + uniform(-size.x / 4, size.x / 4);
    if (random() % 2 == 0) {
      box(lot, "Door", {x, kPavementTop + 1.15f, face}, {1.4f, 2.3f, 0.08f}, kDoor);
      box(lot, "Canopy", {x, kPavementTop + 2.55f, face + out * 0.35f}, {2, 0.12f, 0.7f},
          {wall.r * 0.6f, wall.g * 0.6f, wall.b * 0.6f, 1});
      return;
    }
    const float width = std::min(size.x - 1.5f, 7.0f);
    const Color awning = kAwnings[random() % 4];
    box(lot, "ShopWindow", {at.x, kPavementTop + 1.5f, face}, {width, 2.2f, 0.08f}, kGlass);
    box(lot, "Door", {at.x + width / 2 - 0.9f, kPavementTop + 1.15f, face + out * 0.01f}, {1.2f, 2.3f, 0.08f}, kDoor);
    const int stripes = std::max(2, static_cast<int>(width / 1.2f));
    for (int s = 0; s < stripes; ++s) {
      const float sx = at.x - width / 2 + (static_cast<float>(s) + 0.5f) * width / static_cast<float>(stripes);
      GameObject& strip = box(lot, "Awning", {sx, kPavementTop + 3.0f, face + out * 0.6f},
                              {width / static_cast<float>(stripes), 0.1f, 1.3f}, s % 2 ? kShopWall : awning);
      strip.transform().localRotation = Quat::euler(out * 18, 0, 0);
    }
    box(lot, "ShopSign", {at.x, kPavementTop + 3.7f, face + out * 0.06f}, {width * 0.7f, 0.6f, 0.1f}, awning);
  }

  void shop(float cx, float cz) {
    GameObject& shop = group("PizzaShop");
    const float front = cz + (town.spacing - town.road) / 2 - town.pavement - 4;  // faces the street at the block's north
    box(shop, "Walls", {cx, 2.66f, front - 2}, {16, 5, 8}, kShopWall);
    solid({cx, 2.66f, front - 2}, {16, 5, 8});
    wallFoot({cx, 2.66f, front - 2}, {16, 5, 8});
    box(shop, "Roof", {cx, 5.4f, front - 2}, {16.6f, 0.5f, 8.6f}, kShopRed);
    box(shop, "Window", {cx - 4, 2.4f, front + 2.01f}, {5, 2.4f, 0.1f}, kGlass);
    box(shop, "Door", {cx + 3, 1.7f, front + 2.01f}, {1.8f, 3, 0.1f}, {0.4f, 0.22f, 0.12f, 1});
    for (int s = 0; s < 8; ++s)
      box(shop, "Awning", {cx - 7 + 2 * s + 1, 4.3f, front + 2.8f}, {2, 0.25f, 1.6f}, s % 2 ? kShopWall : kShopRed);
    // The board carries the shop's name, whatever the quality: it tells the player where
    // every ride starts.
    box(shop, "Sign", {cx, 6.6f, front + 1.5f}, {8, 2.1f, 0.4f}, kShopRed);
    painted(box(shop, "SignText", {cx, 6.6f, front + 1.72f}, {7.8f, 7.8f / townTextures::kSignAspect, 0.05f}, {1, 1, 1, 1}),
            townTextures::shopSign(town.shopName), {1, 1});
    shape(engine, &shop, PrimitiveShape::Cylinder, "Oven", {cx + 6, 6.4f, front - 4}, {1.2f, 1.5f, 1.2f},
          {0.5f, 0.5f, 0.52f, 1});
  }

  void tree(GameObject& parent, float x, float z) {
    const float h = uniform(2.2f, 3.4f);
    still(shape(engine, &parent, PrimitiveShape::Cylinder, "Trunk", {x, 0.2f + h / 2, z}, {0.4f, h / 2, 0.4f}, kTrunk));
    solid({x, 0.2f + h / 2, z}, {0.4f, h, 0.4f});
    const float r = uniform(2.4f, 3.4f);
    still(shape(engine, &parent, PrimitiveShape::Sphere, "Crown", {x, 0.2f + h + r * 0.35f, z}, {r, r * 1.1f, r}, kLeaves));
    castShadow(x, z, h, 0.4f, 0.35f);
    // The crown's shadow: drawn out along the sun's way as it comes in low.
    const float crownAt = (h + r * 0.35f) * reach;
    patch(x + away.x * crownAt, z + away.y * crownAt, r * 0.95f, r * (0.95f + 0.3f * reach), std::atan2(away.x, away.y) * 57.2958f,
          0.42f);
  }

  void park(float cx, float cz) {
    GameObject& park = group("Park");
    const float inner = town.spacing - town.road - 2 * town.pavement;
    textured(box(park, "Lawn", {cx, kLawnTop - 0.05f, cz}, {inner, 0.1f, inner}, kGrass), townTextures::grass(),
             {inner / kGrassTile, inner / kGrassTile});
    box(park, "Path", {cx, 0.26f, cz}, {inner, 0.02f, 2}, {0.82f, 0.76f, 0.6f, 1});
    for (int t = 0; t < 7; ++t) tree(park, cx + uniform(-inner / 2 + 2, inner / 2 - 2), cz + uniform(-inner / 2 + 2, -2));
    for (int t = 0; t < 3; ++t) tree(park, cx + uniform(-inner / 2 + 2, inner / 2 - 2), cz + uniform(2, inner / 2 - 2));
    box(park, "Bench", {cx + 3, 0.6f, cz + 1.8f}, {2.2f, 0.15f, 0.6f}, {0.55f, 0.35f, 0.2f, 1});
    patch(cx + 3 + away.x * 0.4f * reach, cz + 1.8f + away.y * 0.4f * reach, 0.9f, 2.6f, 90, 0.4f);
    shape(engine, &park, PrimitiveShape::Cylinder, "Fountain", {cx - 4, 0.5f, cz + 5}, {3, 0.3f, 3},
          {0.6f, 0.75f, 0.85f, 1});
    patch(cx - 4, cz + 5, 3.8f, 3.8f, 0, 0.3f);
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
        // A globe of few faces: there are hundreds along the streets, dozens in view.
        still(shape(engine, &lamps, PrimitiveShape::Bead, "LampLight", {at.x, 5.2f, at.z}, {0.6f, 0.6f, 0.6f}, kLampLight));
        castShadow(at.x, at.z, 5.2f, 0.24f, 0.4f);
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
      patch(s.x, s.z, 2.3f, 4.7f, s.heading, 0.5f);
      still(shape(engine, &car, PrimitiveShape::RoundedBox, "Body", {0, 0.75f, 0}, {1.8f, 0.8f, 4.2f}, c));
      still(shape(engine, &car, PrimitiveShape::RoundedBox, "Cabin", {0, 1.45f, -0.2f}, {1.6f, 0.65f, 2.2f}, kGlass));
      // Rounded tyres round a pale rim, as on the vehicles that drive.
      for (int w = 0; w < 4; ++w) {
        GameObject& tyre = still(shape(engine, &car, PrimitiveShape::Torus, "Wheel",
                                       {w % 2 ? 0.9f : -0.9f, 0.35f, w / 2 ? 1.4f : -1.4f}, {0.7f, 0.65f, 0.7f},
                                       {0.1f, 0.1f, 0.1f, 1}));
        tyre.transform().localRotation = Quat::euler(0, 0, 90);
        still(shape(engine, &tyre, PrimitiveShape::Cylinder, "Rim", {}, {0.56f, 0.17f, 0.56f}, {0.72f, 0.74f, 0.78f, 1}));
      }
    }
  }

  // A few fair-weather clouds high round the town, each a cluster of flattened puffs.
  void clouds() {
    if (!detailed) return;
    GameObject& sky = group("Clouds");
    for (int c = 0; c < 9; ++c) {
      const float turn = static_cast<float>(c) * 40.0f + uniform(-12, 12);
      const float away = uniform(170, 260), high = uniform(70, 95);
      const Vec3 centre{away * std::cos(turn * 0.01745f), high, away * std::sin(turn * 0.01745f)};
      const int puffs = 3 + static_cast<int>(random() % 3);
      for (int p = 0; p < puffs; ++p) {
        const float r = uniform(14, 24);
        const Vec3 at{centre.x + uniform(-22, 22), centre.y + uniform(-2, 4), centre.z + uniform(-12, 12)};
        still(shape(engine, &sky, PrimitiveShape::Sphere, "Cloud", at, {r * 1.6f, r * 0.55f, r}, {1, 1, 1, 1}, uniform(0, 180)));
      }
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
  b.clouds();
  root.AddComponent<CompoundCollider>().boxes = std::move(b.solids);
  root.AddComponent<GroundShadows>().patches = std::move(b.shade);
  buildWorldEdge(engine, &root, townArea(town));
  return root;
}

}  // namespace ct
