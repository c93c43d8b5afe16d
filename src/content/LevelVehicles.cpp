#include "content/LevelVehicles.h"

#include "content/LevelCharacters.h"
#include "content/Shapes.h"
#include "game/gameplay/CollisionChecker.h"
#include "game/kit/AIDriver.h"
#include "game/kit/BikeController.h"
#include "game/kit/CarController.h"
#include "game/kit/CarRig.h"
#include "game/kit/EngineSound.h"
#include "game/kit/WheelVehicle.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Layers.h"
#include "runtime/physics/Rigidbody.h"

namespace ct {
namespace {

const Color kArrow{1.0f, 0.85f, 0.1f, 1};
const Color kTyre{0.08f, 0.08f, 0.09f, 1};

// Points along its forward (+z): a shaft and a head of two slanted bars.
GameObject& arrow(Engine& engine, GameObject& vehicle, float height) {
  GameObject& a = engine.CreateObject("Arrow", &vehicle);
  a.transform().localPosition = {0, height, 0};
  shape(engine, &a, PrimitiveShape::Box, "Shaft", {0, 0, -0.35f}, {0.22f, 0.12f, 1.1f}, kArrow);
  shape(engine, &a, PrimitiveShape::Box, "HeadLeft", {-0.2f, 0, 0.35f}, {0.14f, 0.12f, 0.75f}, kArrow, 140);
  shape(engine, &a, PrimitiveShape::Box, "HeadRight", {0.2f, 0, 0.35f}, {0.14f, 0.12f, 0.75f}, kArrow, -140);
  return a;
}

GameObject& wheel(Engine& engine, GameObject& parent, Vec3 at, float radius, float width) {
  GameObject& w = shape(engine, &parent, PrimitiveShape::Cylinder, "Wheel", at, {2 * radius, width / 2, 2 * radius}, kTyre);
  w.transform().localRotation = Quat::euler(0, 0, 90);
  return w;
}

void driveTrain(GameObject& v, const VehicleSpec& spec, float radius, std::vector<WheelVehicle::Wheel> wheels) {
  auto& body = v.AddComponent<Rigidbody>();
  body.mass = spec.mass;
  auto& drive = v.AddComponent<WheelVehicle>();
  drive.wheels = std::move(wheels);
  drive.topSpeed = spec.topSpeedKmh / 3.6f;
  drive.accel = spec.accel;
  drive.brakeDecel = spec.brakeDecel;
  drive.steerDeg = spec.steerDeg;
  drive.grip = spec.grip;
  for (auto& w : drive.wheels) w.radius = radius;
  v.AddComponent<AudioSource>().loop = true;
  v.AddComponent<EngineSound>();
}

Players bike(Engine& engine, const VehicleSpec& spec) {
  Players p;
  GameObject& v = engine.CreateObject(spec.name);
  const float r = 0.32f;
  GameObject& frame = engine.CreateObject("Frame", &v);
  shape(engine, &frame, PrimitiveShape::Box, "Body", {0, 0.2f, 0}, {0.32f, 0.38f, 1.3f}, spec.color);
  shape(engine, &frame, PrimitiveShape::Box, "Seat", {0, 0.45f, -0.2f}, {0.34f, 0.1f, 0.6f}, {0.1f, 0.1f, 0.1f, 1});
  shape(engine, &frame, PrimitiveShape::Box, "PizzaBox", {0, 0.65f, -0.6f}, {0.62f, 0.45f, 0.62f},
        {0.95f, 0.85f, 0.6f, 1});
  shape(engine, &frame, PrimitiveShape::Box, "Fork", {0, 0.35f, 0.62f}, {0.08f, 0.7f, 0.08f}, {0.3f, 0.3f, 0.32f, 1});
  shape(engine, &frame, PrimitiveShape::Box, "Handlebar", {0, 0.72f, 0.6f}, {0.8f, 0.06f, 0.06f}, {0.2f, 0.2f, 0.2f, 1});
  GameObject& front = wheel(engine, frame, {0, 0, 0.65f}, r, 0.14f);
  GameObject& back = wheel(engine, frame, {0, 0, -0.65f}, r, 0.16f);
  GameObject& rider = person(engine, &frame, "Rider", {0.85f, 0.15f, 0.12f, 1}, {0.2f, 0.2f, 0.25f, 1});
  rider.transform().localPosition = {0, 0.05f, -0.15f};
  rider.transform().localScale = {0.95f, 0.8f, 0.95f};
  auto& box = v.AddComponent<BoxCollider>();
  box.size = {0.6f, 0.7f, 1.8f};
  box.center = {0, 0.5f, 0};
  driveTrain(v, spec, r,
             {{{0, 0, 0.65f}, r, true, false, &front}, {{0, 0, -0.65f}, r, false, true, &back}});
  auto& drive = *v.GetComponent<WheelVehicle>();
  drive.keepUpright = true;
  drive.leanFrame = &frame;
  v.AddComponent<BikeController>();
  v.AddComponent<AIDriver>();
  v.AddComponent<CollisionChecker>();
  p.player_vehicle = &v;
  p.player_vehicle_character = &rider;
  p.Arrow = &arrow(engine, v, 2.4f);
  p.isbike = true;
  p.bikeController = v.GetComponent<BikeController>();
  p.aiDriver = v.GetComponent<AIDriver>();
  return p;
}

Players car(Engine& engine, const VehicleSpec& spec) {
  Players p;
  GameObject& v = engine.CreateObject(spec.name);
  const float r = 0.36f;
  shape(engine, &v, PrimitiveShape::Box, "Body", {0, 0.3f, 0}, {1.8f, 0.65f, 4.0f}, spec.color);
  shape(engine, &v, PrimitiveShape::Box, "Cabin", {0, 0.9f, -0.25f}, {1.6f, 0.6f, 2.1f}, {0.35f, 0.5f, 0.62f, 1});
  shape(engine, &v, PrimitiveShape::Box, "RoofSign", {0, 1.35f, -0.25f}, {0.9f, 0.32f, 0.25f}, {0.95f, 0.2f, 0.1f, 1});
  std::vector<WheelVehicle::Wheel> wheels;
  for (int w = 0; w < 4; ++w) {
    const Vec3 at{w % 2 ? 0.85f : -0.85f, 0, w / 2 ? 1.3f : -1.3f};
    GameObject& visual = wheel(engine, v, at, r, 0.24f);
    wheels.push_back({at, r, w / 2 == 1, true, &visual});
  }
  auto& box = v.AddComponent<BoxCollider>();
  box.size = {1.8f, 1.3f, 4.0f};
  box.center = {0, 0.75f, 0};
  driveTrain(v, spec, r, std::move(wheels));
  v.AddComponent<CarRig>();
  v.AddComponent<CarController>();
  v.AddComponent<AIDriver>();
  v.AddComponent<CollisionChecker>();
  p.player_vehicle = &v;
  p.Arrow = &arrow(engine, v, 2.6f);
  p.isbike = false;
  p.carRig = v.GetComponent<CarRig>();
  p.aiDriver = v.GetComponent<AIDriver>();
  return p;
}

}  // namespace

std::vector<Players> buildLevelVehicles(Engine& engine, const std::vector<VehicleSpec>& list) {
  std::vector<Players> out;
  for (const auto& spec : list) {
    Players p = spec.kind == VehicleKind::Bike ? bike(engine, spec) : car(engine, spec);
    p.camera_distance = spec.cameraDistance;
    p.camera_height = spec.cameraHeight;
    p.camera_angle = spec.cameraAngle;
    p.player_vehicle->layer = layers::kVehicle;
    p.player_vehicle->SetActive(false);
    out.push_back(p);
  }
  return out;
}

}  // namespace ct
