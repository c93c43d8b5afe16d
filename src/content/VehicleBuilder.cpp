#include "content/VehicleBuilder.h"

#include <algorithm>

#include "content/VehicleCatalog.h"
#include "game/common/CharacterBuilder.h"
#include "game/common/CharacterRig.h"
#include "game/gameplay/IkControll.h"
#include "game/kit/AIDriver.h"
#include "game/kit/BikeController.h"
#include "game/kit/BrakeDust.h"
#include "game/kit/CarController.h"
#include "game/kit/CarRig.h"
#include "game/kit/EngineSound.h"
#include "game/kit/VehicleInfo.h"
#include "game/kit/WheelVehicle.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/animation/Animator.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Layers.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/MeshRenderer.h"

namespace ct {
namespace {

constexpr Color kTyre{0.08f, 0.08f, 0.09f, 1};
constexpr Color kMetal{0.72f, 0.74f, 0.78f, 1};
constexpr Color kGlass{0.35f, 0.55f, 0.7f, 1};
constexpr Color kDark{0.16f, 0.16f, 0.18f, 1};

GameObject& part(Engine& e, GameObject& parent, PrimitiveShape shape, std::string name, Vec3 at, Vec3 size,
                 Color color, Quat rotation = {}) {
  MeshRenderer& r = CreatePrimitive(e, shape, std::move(name), &parent, color);
  r.gameObject().transform().localPosition = at;
  r.gameObject().transform().localScale = size;
  r.gameObject().transform().localRotation = rotation;
  return r.gameObject();
}

// A wheel: a rounded tyre on its side round a metal rim with spokes and a hub; the vehicle
// spins and steers it. In the tyre's own units its tread is 1 across and its sides 0.4 apart.
GameObject& wheel(Engine& e, GameObject& parent, std::string name, Vec3 at, float radius, float width) {
  GameObject& tyre = part(e, parent, PrimitiveShape::Torus, std::move(name), at, {radius * 2, width / 0.4f, radius * 2},
                          kTyre, Quat::euler(0, 0, 90));
  part(e, tyre, PrimitiveShape::Cylinder, "Rim", {0, 0, 0}, {0.56f, 0.17f, 0.56f}, kMetal);
  part(e, tyre, PrimitiveShape::Cylinder, "Hub", {0, 0, 0}, {0.14f, 0.19f, 0.14f}, kDark);
  for (float turn : {0.0f, 60.0f, 120.0f})
    part(e, tyre, PrimitiveShape::Box, "Spoke", {0, 0, 0}, {0.42f, 0.36f, 0.03f}, kDark, Quat::euler(0, turn, 0));
  return tyre;
}

// On the bike's frame: the top of the seat's middle, the handlebar's centre and half its span.
constexpr Vec3 kSeatPoint{0, 0.73f, -0.22f};
constexpr Vec3 kHandlebar{0, 0.98f, 0.44f};
constexpr float kGripSpan = 0.32f;
constexpr float kSeatedHips = 0.09f;  // the hip joint above the seat's top

// Astride the seat: the hips a pelvis's depth above it, the feet toward the footrests, the
// hands held to the grips by the animator's IK pass each frame.
void seatRider(Engine& e, GameObject& frame) {
  GameObject& rider = BuildCharacter(e, CharacterLook{}, CharacterKind::Rider, "Rider", &frame);
  rider.transform().localPosition = kSeatPoint + Vec3{0, kSeatedHips - CharacterRig::kHipHeight, 0};
  auto* animator = rider.GetComponent<Animator>();
  animator->defaultState = "ride";
  rider.GetComponent<CharacterRig>()->snapTo(gesturePose("ride", 0, 0));
  auto& hands = rider.AddComponent<IkControll>();
  hands.ikActive = true;
  hands.leftHandObj = &frame.transform().Find("LeftGrip")->gameObject().transform();
  hands.rightHandObj = &frame.transform().Find("RightGrip")->gameObject().transform();
}

void buildBikeBody(Engine& e, GameObject& root, WheelVehicle& v, const VehicleSpec& spec) {
  GameObject& frame = e.CreateObject("Frame", &root);
  v.leanFrame = &frame;
  const float r = 0.33f;
  // Rounded bodywork: a capsule lying along the bike and a tear-drop tank.
  part(e, frame, PrimitiveShape::Capsule, "Body", {0, 0.42f, 0.05f}, {0.34f, 0.32f, 0.36f}, spec.color,
       Quat::euler(90, 0, 0));
  part(e, frame, PrimitiveShape::Sphere, "Tank", {0, 0.66f, 0.3f}, {0.32f, 0.24f, 0.55f}, spec.color);
  part(e, frame, PrimitiveShape::Box, "Engine", {0, 0.25f, 0.05f}, {0.26f, 0.22f, 0.4f}, kDark);
  part(e, frame, PrimitiveShape::RoundedBox, "Seat", {0, 0.68f, -0.25f}, {0.3f, 0.1f, 0.55f}, kDark);
  part(e, frame, PrimitiveShape::Cylinder, "Fork", {0, 0.45f, 0.62f}, {0.07f, 0.38f, 0.07f}, kMetal,
       Quat::euler(-20, 0, 0));
  part(e, frame, PrimitiveShape::Cylinder, "Handlebar", kHandlebar, {0.045f, kGripSpan, 0.045f}, kDark,
       Quat::euler(0, 0, 90));
  // The stem from the fork's top up to the bar.
  part(e, frame, PrimitiveShape::Cylinder, "Stem", {0, 0.895f, 0.465f}, {0.05f, 0.1f, 0.05f}, kMetal,
       Quat::euler(-15, 0, 0));
  for (float side : {-1.0f, 1.0f})
    part(e, frame, PrimitiveShape::Box, "Footrest", {side * 0.2f, 0.15f, -0.02f}, {0.16f, 0.035f, 0.07f}, kMetal);
  part(e, frame, PrimitiveShape::Sphere, "Headlight", {0, 0.78f, 0.66f}, {0.16f, 0.16f, 0.1f}, {1, 0.95f, 0.7f, 1});
  part(e, frame, PrimitiveShape::RoundedBox, "Mudguard", {0, 0.4f, -0.62f}, {0.2f, 0.06f, 0.4f}, spec.color);
  GameObject& front = wheel(e, frame, "FrontWheel", {0, 0, 0.65f}, r, 0.12f);
  GameObject& rear = wheel(e, frame, "RearWheel", {0, 0, -0.65f}, r, 0.14f);
  // The rider: the figure the wardrobe dresses, seated astride with his hands on the grips.
  GameObject& seat = e.CreateObject("SeatPoint", &frame);
  seat.transform().localPosition = kSeatPoint;
  for (float side : {-1.0f, 1.0f}) {
    GameObject& grip = e.CreateObject(side < 0 ? "LeftGrip" : "RightGrip", &frame);
    // Where the wrist goes: just above the bar's end, so that the fist closes round it.
    grip.transform().localPosition = kHandlebar + Vec3{side * kGripSpan, 0.045f, -0.01f};
  }
  seatRider(e, frame);
  v.wheels = {
      {{-0.14f, 0.15f, 0.65f}, r, true, false, &front}, {{0.14f, 0.15f, 0.65f}, r, true, false, nullptr},
      {{-0.14f, 0.15f, -0.65f}, r, false, true, &rear}, {{0.14f, 0.15f, -0.65f}, r, false, true, nullptr}};
  v.suspensionTravel = 0.25f;
  v.keepUpright = true;
  auto& chassis = root.AddComponent<BoxCollider>();
  chassis.size = {0.4f, 0.6f, 1.6f};
  chassis.center = {0, 0.45f, 0};
}

void buildCarBody(Engine& e, GameObject& root, WheelVehicle& v, const VehicleSpec& spec) {
  const float r = 0.36f;
  // Rounded panels: the body's ends curve back in plan, its cabin sits on it with a band of glass.
  part(e, root, PrimitiveShape::RoundedBox, "Body", {0, 0.47f, 0}, {1.8f, 0.6f, 4.0f}, spec.color);
  part(e, root, PrimitiveShape::RoundedBox, "Cabin", {0, 0.98f, -0.25f}, {1.56f, 0.6f, 2.1f}, spec.color);
  // The windscreen slopes from the bonnet up to the roof's front; the side and rear windows
  // are a band of glass round the cabin.
  part(e, root, PrimitiveShape::RoundedBox, "Windscreen", {0, 0.97f, 0.86f}, {1.42f, 0.62f, 0.1f}, kGlass,
       Quat::euler(-40, 0, 0));
  part(e, root, PrimitiveShape::RoundedBox, "SideWindows", {0, 1.01f, -0.25f}, {1.59f, 0.36f, 2.13f}, kGlass);
  part(e, root, PrimitiveShape::RoundedBox, "FrontBumper", {0, 0.26f, 1.97f}, {1.5f, 0.2f, 0.16f}, kDark);
  part(e, root, PrimitiveShape::RoundedBox, "RearBumper", {0, 0.26f, -1.97f}, {1.5f, 0.2f, 0.16f}, kDark);
  for (float side : {-1.0f, 1.0f}) {
    part(e, root, PrimitiveShape::Sphere, side < 0 ? "HeadlightL" : "HeadlightR", {side * 0.6f, 0.55f, 1.99f},
         {0.3f, 0.16f, 0.08f}, {1, 0.96f, 0.75f, 1});
    part(e, root, PrimitiveShape::RoundedBox, side < 0 ? "TaillightL" : "TaillightR", {side * 0.58f, 0.58f, -1.995f},
         {0.3f, 0.12f, 0.04f}, {0.8f, 0.05f, 0.05f, 1});
  }
  const float x = 0.82f, z = 1.3f;
  GameObject& fl = wheel(e, root, "WheelFL", {-x, 0, z}, r, 0.26f);
  GameObject& fr = wheel(e, root, "WheelFR", {x, 0, z}, r, 0.26f);
  GameObject& rl = wheel(e, root, "WheelRL", {-x, 0, -z}, r, 0.26f);
  GameObject& rr = wheel(e, root, "WheelRR", {x, 0, -z}, r, 0.26f);
  v.wheels = {{{-x, 0.2f, z}, r, true, false, &fl},
              {{x, 0.2f, z}, r, true, false, &fr},
              {{-x, 0.2f, -z}, r, false, true, &rl},
              {{x, 0.2f, -z}, r, false, true, &rr}};
  v.suspensionTravel = 0.3f;
  auto& chassis = root.AddComponent<BoxCollider>();
  chassis.size = {1.8f, 0.9f, 4.0f};
  chassis.center = {0, 0.65f, 0};
}

}  // namespace

GameObject& buildVehicle(Engine& engine, const VehicleSpec& spec, int index, const Vec3& position, const Quat& rotation,
                         std::string name) {
  Engine::Batch batch(engine);
  GameObject& root = engine.CreateObject(name.empty() ? spec.name : std::move(name));
  root.layer = layers::kVehicle;
  // Standing on its wheels: the body's origin is at axle height.
  root.transform().localPosition = position + Vec3{0, spec.kind == VehicleKind::Bike ? 0.33f : 0.42f, 0};
  root.transform().localRotation = rotation;
  auto& info = root.AddComponent<VehicleInfo>();
  info.index = index;
  info.spec = spec;
  auto& body = root.AddComponent<Rigidbody>();
  body.mass = spec.mass;
  body.angularDrag = 0.5f;
  auto& vehicle = root.AddComponent<WheelVehicle>();
  vehicle.topSpeed = spec.topSpeedKmh / 3.6f;
  vehicle.accel = spec.accel;
  vehicle.brakeDecel = spec.brakeDecel;
  vehicle.steerDeg = spec.steerDeg;
  vehicle.grip = spec.grip;
  if (spec.kind == VehicleKind::Bike) {
    buildBikeBody(engine, root, vehicle, spec);
    root.AddComponent<AudioSource>();
    root.AddComponent<EngineSound>();
    root.AddComponent<BikeController>();
    root.AddComponent<BrakeDust>();
  } else {
    buildCarBody(engine, root, vehicle, spec);
    root.AddComponent<AudioSource>();
    root.AddComponent<EngineSound>();
    root.AddComponent<CarRig>();
    root.AddComponent<CarController>();
  }
  root.AddComponent<AIDriver>();
  return root;
}

GameObject& buildVehicle(Engine& engine, int index, const Vec3& position, const Quat& rotation, std::string name) {
  const auto list = assets::vehicles();
  const int at = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  return buildVehicle(engine, list[at], at, position, rotation, std::move(name));
}

}  // namespace ct
