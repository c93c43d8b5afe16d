/*
 * Assembles the test yard in one pass: ground and obstacles, a checkpoint gate, two vehicles, the
 * cameras, the HUD and the touch controls. Order matters, because later steps take pointers to
 * earlier objects: the cameras receive the viewpoints, the gate's counter gets its text once the
 * HUD exists, and the VehicleSwitcher comes last, tying vehicles, cameras, speedometer and control
 * canvases together.
 */
#include "content/Scenes.h"
#include "content/TouchControls.h"
#include "content/UiKit.h"
#include "content/VehicleBuilder.h"
#include "content/VehicleCatalog.h"
#include "content/WorldEdge.h"
#include "game/cameras/VehicleCamera1.h"
#include "game/cameras/VehicleCamera2.h"
#include "game/kit/Speedometer.h"
#include "game/kit/TriggerCounter.h"
#include "game/kit/VehicleSwitcher.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Layers.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

// A solid box with no parent, so `at` and `size` are in world units. It stays fixed unless the
// caller adds a Rigidbody, as the crates do.
GameObject& block(Engine& e, std::string name, Vec3 at, Vec3 size, Color color, Quat rotation = {}) {
  MeshRenderer& r = CreatePrimitive(e, PrimitiveShape::Box, std::move(name), nullptr, color);
  GameObject& o = r.gameObject();
  o.transform().localPosition = at;
  o.transform().localRotation = rotation;
  o.transform().localScale = size;
  o.AddComponent<BoxCollider>();
  return o;
}

// Falls back to 0 when no entry has that kind. The caller indexes the list with the result, so the
// list must hold at least one vehicle.
int firstOf(const std::vector<VehicleSpec>& list, VehicleKind kind) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].kind == kind) return static_cast<int>(i);
  return 0;
}

}  // namespace

// A yard for trying the vehicles: the bike is driven first, Tab (or "Switch") hands over to the car.
void scenes::buildTestDrive(Engine& engine) {
  // The centre at -0.49 with a thickness of 1 puts the top at 0.01, the height given to the yard
  // below. The ground covers x from -80 to 80 and z from -50 to 170.
  GameObject& ground = block(engine, "Ground", {0, -0.49f, 60}, {160, 1, 220}, {0.45f, 0.47f, 0.5f, 1});
  ground.tag = "Ground";
  // The markings are children of the scaled ground, so their sizes are divided by its own: 0.15 /
  // 160 comes out 0.15 wide and 4.0 / 220 comes out 4 long. A height of 1.02 lifts them just clear
  // of the surface.
  for (int i = 0; i < 8; ++i)
    CreatePrimitive(engine, PrimitiveShape::Box, "Marking", &ground, {0.95f, 0.95f, 0.9f, 1})
        .gameObject()
        .transform()
        .localScale = {0.15f / 160, 1.02f, 4.0f / 220};
  for (int i = 0; i < 8; ++i) {
    // Fetches the markings by child index, so they must be the ground's first eight children.
    // Offsets run from -40 to 58 about its centre at z = 60, which places them from z = 20 to 118.
    auto& t = ground.transform().GetChild(static_cast<std::size_t>(i));
    t.localPosition = {0, 0.001f, (-40.0f + i * 14.0f) / 220};
  }
  block(engine, "Ramp", {-12, 0.9f, 35}, {6, 0.4f, 9}, {0.85f, 0.55f, 0.2f, 1}, Quat::euler(-12, 0, 0));
  block(engine, "Wall", {0, 1.25f, 110}, {24, 2.5f, 0.4f}, {0.7f, 0.3f, 0.25f, 1});
  for (int i = 0; i < 4; ++i) {
    // Crates of size 1 stand 1.3 apart, leaving gaps of 0.3, and every second one is set back by
    // 1.
    GameObject& crate = block(engine, "Box" + std::to_string(i + 1), {10.0f + i * 1.3f, 0.5f, 20.0f + (i % 2)},
                              {1, 1, 1}, {0.6f, 0.45f, 0.25f, 1});
    crate.tag = "Enemy";
    crate.AddComponent<Rigidbody>().mass = 20;
  }

  MeshRenderer& gate = CreatePrimitive(engine, PrimitiveShape::Box, "CheckPoint", nullptr, {1, 0.85f, 0.1f, 0.35f});
  GameObject& checkpoint = gate.gameObject();
  checkpoint.tag = "CheckPoint";
  checkpoint.transform().localPosition = {0, 1.5f, 30};
  checkpoint.transform().localScale = {8, 3, 1};
  // A trigger reports what passes through it without blocking the way.
  checkpoint.AddComponent<BoxCollider>().isTrigger = true;
  auto& counter = checkpoint.AddComponent<TriggerCounter>();

  const auto list = assets::vehicles();
  // The indices go to buildVehicle along with the specs, so they must refer to this same list.
  const int bikeIndex = firstOf(list, VehicleKind::Bike), carIndex = firstOf(list, VehicleKind::Car);
  GameObject& bike = buildVehicle(engine, list[bikeIndex], bikeIndex, {0, 0, 0}, Quat::identity(), "Bike");
  GameObject& car = buildVehicle(engine, list[carIndex], carIndex, {6, 0, 0}, Quat::identity(), "Car");
  bike.tag = car.tag = "Player";
  // The yard is walled in; a vehicle that gets out anyway goes back to its marked lane.
  DrivableArea yard{{-79, -49}, {79, 169}, 0.01f, {{{0, -40}, {0, 100}}}};
  buildWorldEdge(engine, nullptr, yard);
  keepOnRoads(engine, yard, {&bike, &car});

  GameObject& sun = engine.CreateObject("Sun");
  sun.AddComponent<Light>();
  sun.transform().localRotation = Quat::euler(50, -30, 0);

  GameObject& eye = engine.CreateObject("Main Camera");
  eye.AddComponent<Camera>();
  // Both vehicle cameras sit on the one camera object; the switcher below is handed both, one for
  // each kind of vehicle.
  auto& bikeCamera = eye.AddComponent<VehicleCamera1>();
  auto& carCamera = eye.AddComponent<VehicleCamera2>();
  // Key C steps from the follow view through three fixed viewpoints round the yard and back.
  struct Viewpoint {
    Vec3 at;
    Vec3 euler;
  };
  const Viewpoint ring[] = {{{-25, 12, -15}, {25, 45, 0}}, {{25, 8, 40}, {15, -110, 0}}, {{0, 30, 60}, {80, 0, 0}}};
  // Both cameras get the same viewpoints in the same order, so the C key steps through the same
  // places whichever vehicle is driven.
  for (std::size_t i = 0; i < std::size(ring); ++i) {
    GameObject& view = engine.CreateObject("Viewpoint" + std::to_string(i + 1));
    view.transform().localPosition = ring[i].at;
    view.transform().localRotation = Quat::euler(ring[i].euler.x, ring[i].euler.y, ring[i].euler.z);
    bikeCamera.cameraSwitchView.emplace_back(&view);
    carCamera.cameraSwitchView.emplace_back(&view);
  }
  bikeCamera.lineOfSightMask = carCamera.lineOfSightMask = layers::bit(layers::kDefault);

  GameObject& hud = ui::canvas(engine, "HUD", 10);
  Text& speed = ui::text(engine, hud, "Speed", {{1, 1}, {-130, -50}, {240, 60}}, "0 km/h", 40, {1, 1, 1, 1});
  auto& meter = speed.gameObject().AddComponent<Speedometer>();
  // The gate was built before the HUD, so its counter receives the text only here.
  counter.text = &ui::text(engine, hud, "Checkpoints", {{0, 1}, {150, -50}, {280, 50}}, "Checkpoints 0", 30,
                           {1, 1, 1, 1});
  Button& next = ui::button(engine, hud, "Switch", {{0.5f, 1}, {0, -50}, {200, 60}}, "Switch");

  // Both canvases use the default sorting order of 5, against the HUD's 10.
  GameObject& bikeControls = buildTouchControls(engine, "canvasBikeControl", VehicleKind::Bike);
  GameObject& carControls = buildTouchControls(engine, "canvasVehicleControl", VehicleKind::Car);

  GameObject& director = engine.CreateObject("TestDrive");
  auto& switcher = director.AddComponent<VehicleSwitcher>();
  // The bike comes first in the list, matching the vehicle that is driven first.
  switcher.vehicles = {&bike, &car};
  switcher.bikeCamera = &bikeCamera;
  switcher.carCamera = &carCamera;
  switcher.speedometer = &meter;
  switcher.bikeControls = &bikeControls;
  switcher.carControls = &carControls;
  // The callback gets a plain Component, and the cast is valid because the target registered with
  // it is this switcher.
  next.onClick.AddPersistent(switcher, [](Component& c) { static_cast<VehicleSwitcher&>(c).Next(); });
}

}  // namespace ct
