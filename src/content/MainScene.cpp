/*
 * Assembles the playable level scene: town, levels, vehicles, cameras, interface and sounds,
 * gathered in one GameManager. buildMainScene fills gm's fields as it goes, so later steps can
 * read what earlier ones stored: the vehicles are painted and kept to the roads after gm.Player is
 * set, and the touch controls replace canvases that buildLevelUi has just made. The helpers build
 * single pieces, and level() turns one data record into a LevelsInfo whose pointers refer to
 * objects under that level's root.
 */
#include <memory>
#include <string>
#include <tuple>

#include "content/LevelCharacters.h"
#include "content/LevelReplay.h"
#include "content/LevelSounds.h"
#include "content/MainSceneUi.h"
#include "content/Scenes.h"
#include "content/VehiclePaint.h"
#include "content/Shapes.h"
#include "content/TownBuilder.h"
#include "content/TownData.h"
#include "content/TouchControls.h"
#include "content/VehicleCatalog.h"
#include "content/WorldEdge.h"
#include "content/LevelVehicles.h"
#include "game/gameplay/KitLink.h"
#include "game/cameras/VehicleCamera1.h"
#include "game/cameras/VehicleCamera2.h"
#include "game/common/SOmobileFX.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ScorePickup.h"
#include "game/replay/RunRecorder.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Layers.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"

namespace ct {
namespace {

const Color kCheckpoint{1.0f, 0.8f, 0.1f, 0.55f};
const Color kStopMark{0.2f, 0.85f, 0.35f, 0.6f};
const Color kCoin{1.0f, 0.78f, 0.15f, 1};
// level() picks from these with a remainder of 4, so the count here and that number must change
// together.
const Color kShirts[] = {{0.3f, 0.55f, 0.9f, 1}, {0.9f, 0.5f, 0.7f, 1}, {0.5f, 0.8f, 0.4f, 1}, {0.95f, 0.65f, 0.25f, 1}};

// The position is relative to the parent, and the heading is in degrees about the vertical axis.
// Callers keep the reference across later creations, so they count on the engine not moving its
// objects.
GameObject& at(Engine& engine, GameObject* parent, const std::string& name, Vec3 position, float heading = 0) {
  GameObject& o = engine.CreateObject(name, parent);
  o.transform().localPosition = position;
  o.transform().localRotation = Quat::euler(0, heading, 0);
  return o;
}

GameObject& checkpoint(Engine& engine, GameObject& parent, const assets::Spot& s) {
  GameObject& cp = at(engine, &parent, "CheckPoint", {s.x, 0, s.z});
  cp.tag = "CheckPoint";
  auto& trigger = cp.AddComponent<BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = {10, 4, 10};
  trigger.center = {0, 2, 0};
  for (float side : {-4.5f, 4.5f})
    shape(engine, &cp, PrimitiveShape::Cylinder, "Post", {side, 2, 0}, {0.4f, 2, 0.4f}, kCheckpoint);
  shape(engine, &cp, PrimitiveShape::Box, "Banner", {0, 4.2f, 0}, {9.4f, 0.6f, 0.3f}, kCheckpoint);
  return cp;
}

// A gold coin standing on its edge and turning, over a trigger wide enough to ride through.
void coin(Engine& engine, GameObject& parent, const assets::Spot& s) {
  GameObject& pickup = at(engine, &parent, "Pickup", {s.x, 0, s.z});
  auto& trigger = pickup.AddComponent<BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = {2.6f, 3, 2.6f};
  trigger.center = {0, 1.5f, 0};
  pickup.AddComponent<ScorePickup>();
  // Only this child turns, so the trigger on the parent keeps its place and direction.
  GameObject& spin = at(engine, &pickup, "Spin", {0, 1.2f, 0});
  spin.AddComponent<SOmobileFX_Rotate>().rotation = {0, 120, 0};
  coinShape(engine, spin, 1.3f, 0.2f, kCoin);
}

// One level's objects, all hidden until the level is played.
LevelsInfo level(Engine& engine, const assets::TownConfig& town, const assets::LevelData& data, int index) {
  LevelsInfo info;
  info.Level_instructions = data.instructions;
  info.Customer_Pizza_info = data.order;
  info.Owner_reply = data.reply;
  GameObject& root = at(engine, nullptr, "Level" + std::to_string(index), {});
  GameObject& content = at(engine, &root, "Level_Object", {});
  for (const auto& r : data.ramps) {
    GameObject& ramp = at(engine, &content, "Ramp", {r.x, 0, r.z}, r.heading);
    GameObject& slope = shape(engine, &ramp, PrimitiveShape::Box, "Slope", {0, 0.35f, 0}, {6, 0.3f, 7},
                              {0.85f, 0.45f, 0.15f, 1});
    slope.transform().localRotation = Quat::euler(-8, 0, 0);
    slope.AddComponent<BoxCollider>();
  }
  for (const auto& c : data.pickups) coin(engine, content, c);
  content.SetActive(false);
  info.Level_Object = &content;
  info.player_vehicle_startpoint = &at(engine, &root, "player_vehicle_startpoint", {data.start.x, 0.5f, data.start.z},
                                       data.start.heading);
  // The crossings of the route stay when their checkpoints are reached: scripts drive by them.
  GameObject& route = at(engine, &root, "Route", {});
  int n = 0;
  for (const auto& c : data.checkpoints) {
    info.Cheeckpoints.emplace_back(&checkpoint(engine, root, c));
    at(engine, &route, "Crossing" + std::to_string(n++), {c.x, 0, c.z});
  }
  int k = 0;
  // The three vectors filled at the end of this loop run in step: entry k of the drop points, the
  // customer spots and the times belongs to delivery k, and the object names carry the same k.
  for (const auto& d : data.deliveries) {
    // The stop lies at the kerb; the customer waits on the pavement beyond it.
    const Vec3 kerb = d.alongX ? Vec3{0, 0, 2.5f * d.side} : Vec3{2.5f * d.side, 0, 0};
    const Vec3 stopAt{d.x + kerb.x, 0, d.z + kerb.z};
    // With alongX set and side 1, the stop moves 2.5 along z and the customer 2.5 * 2.32 = 5.8,
    // which leaves 3.3 between them.
    const float spotX = d.x + kerb.x * 2.32f, spotZ = d.z + kerb.z * 2.32f;
    const Vec3 spotAt{spotX, surfaceHeight(town, spotX, spotZ), spotZ};
    GameObject& drop = at(engine, &root, "player_drop_point" + std::to_string(k), stopAt);
    GameObject& finish = at(engine, &drop, "Finish", {});
    finish.tag = "Finish";
    // The trigger is larger than the painted marker, 14 by 7 against 8 by 5. Both swap their sides
    // with alongX, so the long side follows the road.
    auto& trigger = finish.AddComponent<BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = d.alongX ? Vec3{14, 3, 7} : Vec3{7, 3, 14};
    trigger.center = {0, 1.5f, 0};
    shape(engine, &finish, PrimitiveShape::Box, "Marker", {0, 0.04f, 0}, d.alongX ? Vec3{8, 0.02f, 5} : Vec3{5, 0.02f, 8},
          kStopMark);
    GameObject& spot = at(engine, &root, "pizza_droppoint" + std::to_string(k), spotAt);
    // Adding index and k gives neighbouring deliveries different shirts: level 3 has shirt 3 for
    // its first customer and (3 + 1) % 4 = 0 for its second.
    GameObject& person = customer(engine, spot, kShirts[(index + k) % 4]);
    // The customer faces the road; the walker meets the stop just in front of it.
    const Vec3 toRoad{-kerb.x, 0, -kerb.z};
    // atan2 takes x before z because heading 0 looks along z: a kerb of 2.5 on x gives toRoad.x of
    // -2.5 and a heading of -90 degrees. Only the person turns, not the spot, so the stopper's
    // offset below can use toRoad directly.
    person.transform().localRotation = Quat::euler(0, std::atan2(toRoad.x, toRoad.z) * 57.29578f, 0);
    GameObject& stopper = at(engine, &spot, "pizamanstop", {toRoad.x * 0.33f, 0, toRoad.z * 0.33f});
    stopper.tag = "pizamanstop";
    stopper.layer = kCutsceneLayer;
    auto& box = stopper.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {1.2f, 2, 1.2f};
    box.center = {0, 1, 0};
    // Finish is a child of drop, and the customer and stopper are children of spot, so these two
    // calls hide the whole stop.
    drop.SetActive(false);
    spot.SetActive(false);
    info.player_drop_point.push_back(&drop);
    info.pizza_droppoint.push_back(&spot);
    info.Level_timeinSeconds.push_back(d.seconds);
    ++k;
  }
  for (auto& c : info.Cheeckpoints) c->SetActive(false);
  return info;
}

// The flag on sets both playOnAwake and the object's active state. The gameplay, pickup,
// checkpoint and thank-you sounds pass it; finish and fail do not, so their objects start
// inactive.
GameObject* sound(Engine& engine, GameObject& parent, const std::string& name, std::shared_ptr<const AudioClip> clip,
                  bool loop = false, bool on = false) {
  GameObject& o = engine.CreateObject(name, &parent);
  auto& source = o.AddComponent<AudioSource>();
  source.clip = std::move(clip);
  source.loop = loop;
  source.playOnAwake = on;
  o.SetActive(on);
  return &o;
}

}  // namespace

void scenes::buildMainScene(Engine& engine) {
  // First of all: the attempt's clocks and random numbers are fixed before anything uses them.
  replay::RunRecorder& recorder = replay::RunRecorder::beginRun(engine);
  GameObject& sun = at(engine, nullptr, "Sun", {});
  sun.transform().localRotation = Quat::euler(50, 30, 0);
  sun.AddComponent<Light>();
  const auto town = assets::town();
  buildTown(engine, town);
  // The pizamanstop boxes sit on this layer, so these pairs keep them apart from the default layer
  // and from the vehicles.
  Physics::IgnoreLayerCollision(kCutsceneLayer, layers::kDefault);
  Physics::IgnoreLayerCollision(kCutsceneLayer, layers::kVehicle);
  // The box is 1 thick and centred at -0.5, so its top is at height 0, where the stops and ramps
  // are placed. Its sides reach 100 past the town's extent in each direction.
  GameObject& ground = at(engine, nullptr, "Ground", {0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().size = {2 * town.extent + 200, 1, 2 * town.extent + 200};

  GameObject& manager = engine.CreateObject("GameManager");
  auto& gm = manager.AddComponent<GameManager>();
  int index = 0;
  for (const auto& data : assets::levels()) gm.Levels.push_back(level(engine, town, data, index++));

  GameObject& camera = at(engine, nullptr, "Maincamera", {});
  camera.AddComponent<Camera>().farClipPlane = 600;
  // Both follow cameras share one object and start disabled, so neither drives it before one is
  // chosen.
  gm.bikeCamera = &camera.AddComponent<VehicleCamera1>();
  gm.carCamera = &camera.AddComponent<VehicleCamera2>();
  gm.bikeCamera->setEnabled(false);
  gm.carCamera->setEnabled(false);
  // The town's walls pull the follow cameras in rather than stand between them and the rider.
  gm.bikeCamera->lineOfSightMask = gm.carCamera->lineOfSightMask = layers::bit(layers::kDefault);
  gm.Maincamera = &camera;
  // The offset is half the strip left between two roads: a spacing of 60 and a road of 12 would
  // give 24.
  const Vec3 shopFront{town.shop.x, 0, town.shop.z + (town.spacing - town.road) / 2};
  GameObject& pose = at(engine, nullptr, "StartCameraPostition", {shopFront.x - 9, 3.2f, shopFront.z + 9});
  pose.transform().localRotation = Quat::euler(12, 140, 0);
  gm.StartCameraPostition = &pose;
  GameObject& host = shopHost(engine);
  host.transform().localPosition = {shopFront.x - 2, surfaceHeight(town, shopFront.x - 2, shopFront.z - 1.5f),
                                    shopFront.z - 1.5f};
  host.transform().localRotation = Quat::euler(0, 200, 0);
  gm.StartCharacter = &host;
  gm.CutsceneCharacter = &walkerTemplate(engine);

  gm.Player = buildLevelVehicles(engine, assets::vehicles());
  {
    // The garage's paint and the wardrobe's outfit.
    std::vector<GameObject*> bodies, riders;
    // The two lists are filled in step, so body i and rider i belong to the same vehicle.
    for (const auto& p : gm.Player) bodies.push_back(p.player_vehicle), riders.push_back(p.player_vehicle_character);
    dressLevelVehicles(engine, bodies, riders);
  }
  gm.kit = std::make_shared<KitLink>();
  {
    std::vector<GameObject*> vehicles;
    for (const auto& p : gm.Player) vehicles.push_back(p.player_vehicle);
    keepOnRoads(engine, townArea(town), std::move(vehicles));
  }

  // This has to come before the loop below, which dereferences both canvas fields.
  buildLevelUi(engine, gm);
  // The kit's touch controls take the place of the empty canvases the windows keep for them.
  for (auto [field, name, kind] : {std::tuple{&gm.canvasBikeControl, "canvasBikeControl", VehicleKind::Bike},
                                   std::tuple{&gm.canvasVehicleControl, "canvasVehicleControl", VehicleKind::Car}}) {
    // field points at gm's own member, so the new controls end up in the manager's field. The
    // placeholder is removed at once, before its namesake is created.
    engine.DestroyImmediate(**field);
    *field = &buildTouchControls(engine, name, kind);
    (*field)->SetActive(false);
  }
  GameObject& audio = engine.CreateObject("Sounds");
  gm.finish_sound = sound(engine, audio, "finish_sound", sounds::finish());
  gm.fail_sound = sound(engine, audio, "fail_sound", sounds::fail());
  gm.gameplay_sound = sound(engine, audio, "gameplay_sound", sounds::gameplayLoop(), true, true);
  gm.pickup_sound = sound(engine, audio, "pickup_sound", sounds::pickup(), false, true);
  gm.CheckPoint_sound = sound(engine, audio, "CheckPoint_sound", sounds::checkpoint(), false, true);
  gm.female_thankyou = sound(engine, audio, "female_thankyou", sounds::thankYou(), false, true);
  // This comes last because it receives gm with its vehicles, windows and sounds already in place,
  // together with the recorder started at the top.
  buildRunExtras(engine, gm, recorder);
}

}  // namespace ct
