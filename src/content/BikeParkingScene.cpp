/*
 * Builds the parking level: town, bays, starts, coins, barriers, traffic, camera, screens and
 * rideable bikes. The data is read first, then objects are created so that later ones can point at
 * earlier ones: bays and starts are gathered in lists, the screens follow, and each bike gets
 * rules holding those lists. The saved level number decides here only which coins appear, while
 * bays and starts are built for the whole configuration. At the end the traffic cars and the bikes
 * are handed over together to be kept on the roads.
 */
#include <memory>
#include <string>

#include "content/BikeData.h"
#include "content/BikeFleet.h"
#include "content/LevelSounds.h"
#include "content/ParkingUi.h"
#include "content/Scenes.h"
#include "content/Shapes.h"
#include "content/TouchControls.h"
#include "content/TownBuilder.h"
#include "content/TownData.h"
#include "content/VehicleBuilder.h"
#include "content/VehicleCatalog.h"
#include "content/WorldEdge.h"
#include "game/cameras/VehicleCamera1.h"
#include "game/common/SOmobileFX.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Popwindows.h"
#include "game/gameplay/lookat.h"
#include "game/kit/AIDriver.h"
#include "game/minimap/MiniMap.h"
#include "game/progress/SavedKeys.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Layers.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshRenderer.h"

namespace ct {
namespace {

const Color kSpotPaint{0.12f, 0.45f, 0.95f, 1};
const Color kSpotSign{0.1f, 0.42f, 1.0f, 1};
const Color kSpotLetter{0.92f, 0.98f, 1.0f, 1};
const Color kBonus{1.0f, 0.8f, 0.1f, 1};
const Color kBarrier{0.9f, 0.35f, 0.1f, 1};

// Position and heading (degrees about the vertical axis) are relative to the parent, so the parts
// of a bay turn with the bay. A null parent gives an object at the top of the scene.
GameObject& at(Engine& engine, GameObject* parent, const std::string& name, Vec3 position, float heading = 0) {
  GameObject& o = engine.CreateObject(name, parent);
  o.transform().localPosition = position;
  o.transform().localRotation = Quat::euler(0, heading, 0);
  return o;
}

// A shape that shows its own colour in sun and shade alike, so it seems to glow.
GameObject& glowing(Engine& engine, GameObject& parent, PrimitiveShape kind, const std::string& name, Vec3 centre, Vec3 size,
                    Color color) {
  GameObject& o = shape(engine, &parent, kind, name, centre, size, color);
  o.GetComponent<MeshRenderer>()->material->unlit = true;
  return o;
}

// The strokes of a "P" 3.6 high: across (rightwards as read), up, width, height.
struct Stroke {
  // Each offset leads from the middle of the letter to the middle of the stroke.
  float across, up, width, height;
};
// The bars run from -0.7 to 0.8, the centre lines of the stem and the right-hand stroke, so the
// corners overlap without gaps. Stem, top bar and right-hand stroke all end at 1.8, half of 3.6.
constexpr Stroke kLetterP[] = {{-0.7f, 0, 0.45f, 3.6f}, {0.05f, 1.575f, 1.5f, 0.45f}, {0.05f, -0.1f, 1.5f, 0.45f},
                               {0.8f, 0.74f, 0.45f, 2.12f}};

// A "P" of the given height lying in the bay, read from a rider coming in along +z.
void groundLetter(Engine& engine, GameObject& parent, float height, float y) {
  // The letter lies flat, so its "up" becomes +z. Width and length scale with k, but the thickness
  // stays at 0.02.
  const float k = height / 3.6f;
  for (const Stroke& s : kLetterP)
    glowing(engine, parent, PrimitiveShape::Box, "P", {s.across * k, y, s.up * k}, {s.width * k, 0.02f, s.height * k},
            kSpotLetter);
}

// A "P" on each face of a plate standing across z (its faces at z = +-depth / 2), each read the
// right way round from its own side.
void plateLetters(Engine& engine, GameObject& plate, float height, float depth) {
  const float k = height / 3.6f;
  // For the face at -z the strokes keep their side, for the one at +z they are mirrored: the stem
  // at across -0.7 goes to x = 0.7, which is on the left for someone looking back along -z. The
  // extra 0.01 is half a stroke's thickness and makes its back lie flush on the plate.
  for (const float side : {-1.0f, 1.0f})
    for (const Stroke& s : kLetterP)
      glowing(engine, plate, PrimitiveShape::Box, "P", {-side * s.across * k, s.up * k, side * (depth / 2 + 0.01f)},
              {s.width * k, s.height * k, 0.02f}, kSpotLetter);
}

// A painted bay in the lane, edged in white, with a glowing "P" in it, a "P" sign at the kerb
// and a glowing "P" board floating over it that turns to the camera, seen from streets away.
// The trigger is the paint less a margin, so a bike stopped anywhere on the paint has parked.
GameObject& parkingSpot(Engine& engine, GameObject& parent, int index, const assets::ParkingSpot& s) {
  GameObject& spot = at(engine, &parent, "Parking" + std::to_string(index), {s.at.x, 0, s.at.z}, s.at.heading);
  if (!s.voice.empty()) spot.tag = s.voice;
  constexpr float kWidth = 4.4f, kLength = 7, kLine = 0.18f;
  // The layers rise in small steps so that they do not flicker into one another: the paint's top
  // is at 0.04, the lines' at 0.055 and the letter's at 0.06.
  shape(engine, &spot, PrimitiveShape::Box, "Bay", {0, 0.03f, 0}, {kWidth, 0.02f, kLength}, kSpotPaint);
  for (const float side : {-1.0f, 1.0f}) {
    // Pulling the line in by half its width puts its outer edge on the paint's edge: (4.4 - 0.18)
    // / 2 is 2.11, and 0.09 more makes 2.2.
    glowing(engine, spot, PrimitiveShape::Box, "Line", {side * (kWidth - kLine) / 2, 0.045f, 0}, {kLine, 0.02f, kLength}, kSpotLetter);
    glowing(engine, spot, PrimitiveShape::Box, "Line", {0, 0.045f, side * (kLength - kLine) / 2}, {kWidth, 0.02f, kLine}, kSpotLetter);
  }
  groundLetter(engine, spot, 3.6f, 0.05f);

  // The paint ends 2.2 from the middle, so the post stands 0.4 outside it.
  shape(engine, &spot, PrimitiveShape::Cylinder, "Post", {2.6f, 1.3f, 0}, {0.12f, 1.3f, 0.12f}, {0.8f, 0.8f, 0.85f, 1});
  GameObject& sign = at(engine, &spot, "Sign", {2.6f, 2.75f, 0});
  glowing(engine, sign, PrimitiveShape::Box, "Plate", {}, {0.8f, 0.8f, 0.08f}, kSpotSign);
  plateLetters(engine, sign, 0.62f, 0.08f);

  // The scene builder looks this child up by the name "Marker" to give its lookat the camera,
  // which does not exist yet at this point.
  GameObject& board = at(engine, &spot, "Marker", {0, 3.4f, 0});
  // The rim is wider than the plate but thinner, so it shows only as a border of 0.1 around it and
  // leaves the letters' faces free.
  glowing(engine, board, PrimitiveShape::Box, "Rim", {}, {1.8f, 1.8f, 0.06f}, kSpotLetter);
  glowing(engine, board, PrimitiveShape::Box, "Plate", {}, {1.6f, 1.6f, 0.1f}, kSpotSign);
  plateLetters(engine, board, 1.2f, 0.1f);
  board.AddComponent<lookat>();

  GameObject& trigger = at(engine, &spot, "ParkingTrigger", {});
  trigger.tag = "Parking";
  auto& box = trigger.AddComponent<BoxCollider>();
  box.isTrigger = true;
  // The whole painted bay counts, less a margin so the bike stands well inside it.
  box.size = {3.6f, 3, 6.2f};
  // The trigger leaves 0.4 of paint free on each side and at each end. Centred at 1.5 with a
  // height of 3, it starts at the ground.
  box.center = {0, 1.5f, 0};
  spot.SetActive(false);
  return spot;
}

void bonus(Engine& engine, GameObject& parent, const assets::Spot& s, int k) {
  GameObject& b = at(engine, &parent, "Bonus" + std::to_string(k), {s.x, 1.2f, s.z});
  b.tag = "Bonus";
  coinShape(engine, b, 1.1f, 0.24f, kBonus);
  b.AddComponent<SOmobileFX_Rotate>().rotation = {0, 120, 0};
  auto& trigger = b.AddComponent<SphereCollider>();
  trigger.isTrigger = true;
  // From a centre 1.2 up, the radius of 1.6 reaches below the ground, so a bike passing under the
  // coin still touches it.
  trigger.radius = 1.6f;
}

// A concrete barrier across the lane: riding into it, or only touching it, ends the level.
void obstacle(Engine& engine, GameObject& parent, const assets::Spot& s, int k) {
  GameObject& o = at(engine, &parent, "Barrier" + std::to_string(k), {s.x, 0, s.z}, s.heading);
  o.tag = "MajorEnemy";
  shape(engine, &o, PrimitiveShape::Box, "Block", {0, 0.6f, 0}, {8, 1.2f, 1.2f}, kBarrier);
  // The stripes are 0.02 deeper than the block and stand out 0.01 at front and back, which keeps
  // the two colours from flickering.
  for (float x : {-3.0f, 0.0f, 3.0f})
    shape(engine, &o, PrimitiveShape::Box, "Stripe", {x, 0.65f, 0}, {0.8f, 1.22f, 1.22f}, {0.95f, 0.95f, 0.95f, 1});
  auto& solid = o.AddComponent<BoxCollider>();
  solid.size = {8, 1.2f, 1.2f};
  solid.center = {0, 0.6f, 0};
  GameObject& zone = at(engine, &o, "Zone", {});
  zone.tag = "MajorEnemy";
  // The zone reaches 0.6 beyond the block at front and back and 0.5 at its ends, so a bike enters
  // it before it hits the solid collider.
  auto& near = zone.AddComponent<BoxCollider>();
  near.isTrigger = true;
  near.size = {9, 2, 2.4f};
  near.center = {0, 1, 0};
}

GameObject& traffic(Engine& engine, GameObject& parent, const assets::Traffic& t, int k, const std::vector<VehicleSpec>& list) {
  // An unknown vehicle name falls back to the last of the list, and an empty list to a default
  // spec. If a name occurs twice, the later entry wins because the loop runs on.
  VehicleSpec spec = list.empty() ? VehicleSpec{} : list.back();
  for (const auto& v : list)
    if (v.name == t.vehicle) spec = v;
  spec.kind = VehicleKind::Car;
  const assets::Spot& first = t.waypoints.front();
  const assets::Spot& second = t.waypoints[1];
  // The angle is measured from +z towards +x and turned into degrees: a second point straight
  // along +x gives 90. Reading the second point requires a route of two or more, which parking()
  // sees to.
  const float heading = std::atan2(second.x - first.x, second.z - first.z) * 57.29578f;
  // Counting from 100 keeps these indices apart from the bikes', which start at 0 and number 16 at
  // most.
  GameObject& car = buildVehicle(engine, spec, 100 + k, {first.x, 0, first.z}, Quat::euler(0, heading, 0),
                                 "Traffic" + std::to_string(k));
  car.tag = "Enemy";
  car.layer = layers::kVehicle;
  // Relies on buildVehicle having put an AIDriver on a vehicle of the car kind.
  auto* driver = car.GetComponent<AIDriver>();
  driver->mode = AIDriver::Mode::Waypoints;
  driver->cruiseKmh = t.kmh;
  driver->reachRadius = 6;
  int w = 0;
  // The car already stands on point 0, so the route begins with point 1 and ends with point 0:
  // three points are visited as 1, 2, 0, which closes the loop.
  for (std::size_t i = 1; i <= t.waypoints.size(); ++i) {
    const auto& p = t.waypoints[i % t.waypoints.size()];
    driver->waypoints.emplace_back(&at(engine, &parent, "Waypoint" + std::to_string(k) + "_" + std::to_string(w++), {p.x, 0, p.z}));
  }
  return car;
}

}  // namespace

void scenes::buildBikeParking(Engine& engine) {
  const auto town = assets::town();
  const auto config = assets::parking();
  const auto room = assets::bikeShowroom();
  const int level = engine.settings().GetInt(keys::CurrentLevel);

  GameObject& sun = at(engine, nullptr, "Sun", {});
  sun.transform().localRotation = Quat::euler(50, 30, 0);
  sun.AddComponent<Light>();
  buildTown(engine, town);
  // The box is 1 thick and centred at -0.5, so its top is at height 0. It reaches 100 past the
  // town's extent on each side: an extent of 300 gives a width of 800.
  GameObject& ground = at(engine, nullptr, "Ground", {0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().size = {2 * town.extent + 200, 1, 2 * town.extent + 200};

  GameObject& parkings = at(engine, nullptr, "Parkings", {});
  std::vector<GameObject*> spots;
  for (std::size_t i = 0; i < config.spots.size(); ++i)
    spots.push_back(&parkingSpot(engine, parkings, static_cast<int>(i), config.spots[i]));
  GameObject& locationsRoot = at(engine, nullptr, "Locations", {});
  std::vector<GameObject*> locations;
  for (std::size_t i = 0; i < config.levels.size(); ++i) {
    const auto& l = config.levels[i];
    GameObject& pose = at(engine, &locationsRoot, "Start" + std::to_string(i + 1), {l.start.x, 0.1f, l.start.z}, l.start.heading);
    // The corners on the way, for riders that follow the streets.
    int k = 0;
    for (const auto& v : l.via) {
      GameObject& corner = engine.CreateObject("Via" + std::to_string(k++), &pose);
      // The corners are town coordinates, but their parent is a start pose that has been moved and
      // turned. They are therefore placed in world space and not with the local helper.
      corner.transform().setPosition({v.x, 0, v.z});
    }
    locations.push_back(&pose);
  }
  GameObject& pickups = at(engine, nullptr, "Bonuses", {});
  // Saved levels count from 1 and the list from 0. A number outside the list gives a scene without
  // coins.
  if (level >= 1 && level <= static_cast<int>(config.levels.size())) {
    int k = 0;
    for (const auto& b : config.levels[static_cast<std::size_t>(level - 1)].bonuses) bonus(engine, pickups, b, k++);
  }
  GameObject& hazards = at(engine, nullptr, "Obstacles", {});
  for (std::size_t i = 0; i < config.obstacles.size(); ++i)
    obstacle(engine, hazards, config.obstacles[i], static_cast<int>(i));
  GameObject& roads = at(engine, nullptr, "Traffic", {});
  const auto vehicles = assets::vehicles();
  std::vector<GameObject*> kept;
  for (std::size_t i = 0; i < config.traffic.size(); ++i)
    kept.push_back(&traffic(engine, roads, config.traffic[i], static_cast<int>(i), vehicles));

  GameObject& camera = at(engine, nullptr, "Main Camera", {0, 20, -30});
  // The boards could not be aimed when the bays were built, so they get their target now that the
  // camera exists.
  for (GameObject* spot : spots)
    if (Transform* board = spot->transform().Find("Marker")) board->gameObject().GetComponent<lookat>()->target = &camera;
  camera.AddComponent<Camera>().farClipPlane = 600;
  auto& follow = camera.AddComponent<VehicleCamera1>();
  follow.distance = 6;
  follow.height = 2.6f;
  follow.Angle = 14;
  auto& windowSounds = camera.AddComponent<AudioSource>();

  GameObject& music = engine.CreateObject("sounds");
  auto& loop = music.AddComponent<AudioSource>();
  loop.clip = sounds::gameplayLoop();
  loop.loop = true;
  loop.playOnAwake = true;
  loop.volume = 0.5f;
  loop.music = true;
  // With the object switched off, playOnAwake does not start the loop yet. Each bike's rules
  // receive the object as `sounds`.
  music.SetActive(false);

  GameObject& controller = engine.CreateObject("Popwindows");
  auto& windows = controller.AddComponent<Popwindows>();
  windows.sfx = &windowSounds;
  windows.Sound_Win = sounds::finish();
  windows.Sound_Fail = sounds::fail();
  // Must come before the bikes, whose rules take the health display, the parking image, the runner
  // and the black canvas.
  const auto screens = parkingui::build(engine, windows);
  MiniMap& map = parkingui::miniMap(engine, *screens.canvas, town);
  for (GameObject* s : spots) map.targets.emplace_back(s);

  GameObject& play = engine.CreateObject("GamePlay");
  auto& gameplay = play.AddComponent<GamePlay>();
  gameplay.SFXsource = &play.AddComponent<AudioSource>();
  gameplay.maleTU = sounds::thankYou();
  gameplay.fmTU = sounds::thankYou();

  // Each bike gets rules of its own but the same bays and starts. Windows, gameplay and map
  // receive the bikes in one order, so an index means the same bike in all three.
  for (GameObject* bike : buildBikeFleet(engine, room.bikes)) {
    auto& rules = bike->AddComponent<GameController>();
    rules.sounds = &music;
    rules.damage = windows.Health;
    rules.ParkImage = screens.parkImage;
    rules.parkings = spots;
    rules.locations = locations;
    rules.runner = screens.runner;
    rules.blackCanvas = screens.blackCanvas;
    windows.players.push_back(bike);
    gameplay.bikes.push_back(bike);
    map.players.push_back(bike);
    kept.push_back(bike);
  }
  // Stays after both loops that fill the list, because the list is moved away here.
  keepOnRoads(engine, townArea(town), std::move(kept));
  buildTouchControls(engine, "canvasBikeControl", VehicleKind::Bike);
}

}  // namespace ct
