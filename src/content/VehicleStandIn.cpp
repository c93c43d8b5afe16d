/*
 * Builds a simple bike and car from primitive shapes, together with a kit that drives their freeze
 * and speed through the Rigidbody. Both builders put the root's origin at ground level, hang the
 * shapes and an arrow under it, and return a Players record that points at those objects without
 * owning them. The vehicles are handed over inactive, so whoever picks one must activate it. The
 * kit finds the body again through player_vehicle on each call.
 */
#include "content/VehicleStandIn.h"

#include "content/LevelCharacters.h"
#include "content/Shapes.h"
#include "game/gameplay/VehicleKit.h"
#include "game/gameplay/CollisionChecker.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"

namespace ct {
namespace {

const Color kArrow{1.0f, 0.85f, 0.1f, 1};
const Color kTyre{0.08f, 0.08f, 0.09f, 1};

// Holds no state of its own, so one kit can serve any number of vehicles.
class BodyKit : public VehicleKit {
 public:
  // The bodies have no rider input or engine of their own to switch.
  void setInputActive(Players&, bool) override {}
  void zeroAcceleration(Players&) override {}
  void mute(bool) override {}
  // Does nothing without a vehicle or a Rigidbody. Clearing the velocity on freezing keeps the old
  // speed from coming back on release. Release sets the constraints to None, so others set on the
  // body beforehand are lost.
  void freeze(Players& vehicle, bool frozen) override {
    if (auto* body = vehicle.player_vehicle ? vehicle.player_vehicle->GetComponent<Rigidbody>() : nullptr) {
      body->constraints = frozen ? RigidbodyConstraints::FreezeAll : RigidbodyConstraints::None;
      if (frozen) body->setVelocity({});
    }
  }
  // Metres per second to km/h: 10 m/s gives 36. Without a vehicle or a body it is 0.
  float speedKmh(const Players& vehicle) const override {
    auto* body = vehicle.player_vehicle ? vehicle.player_vehicle->GetComponent<Rigidbody>() : nullptr;
    return body ? body->speed() * 3.6f : 0.0f;
  }
};

GameObject& arrow(Engine& engine, GameObject& vehicle, float height) {
  GameObject& a = engine.CreateObject("Arrow", &vehicle);
  a.transform().localPosition = {0, height, 0};
  // The shaft is 1 long about z = -0.2, so it runs from -0.7 to 0.3. The head's two bars mirror
  // each other: half their length, 0.35, times the sine of 40 degrees is about 0.22, their offset
  // from the middle, so their ends meet on the centre line. Change length, offset and angle
  // together.
  shape(engine, &a, PrimitiveShape::Box, "Shaft", {0, 0, -0.2f}, {0.25f, 0.12f, 1.0f}, kArrow);
  shape(engine, &a, PrimitiveShape::Box, "HeadLeft", {-0.22f, 0, 0.35f}, {0.16f, 0.12f, 0.7f}, kArrow, 40);
  shape(engine, &a, PrimitiveShape::Box, "HeadRight", {0.22f, 0, 0.35f}, {0.16f, 0.12f, 0.7f}, kArrow, -40);
  return a;
}

Players bike(Engine& engine) {
  Players p;
  GameObject& v = engine.CreateObject("Bike");
  v.AddComponent<Rigidbody>().mass = 150;
  auto& body = v.AddComponent<BoxCollider>();
  body.size = {0.7f, 1.1f, 1.9f};
  // Half the height of 1.1, so the box's bottom lies at the origin. The wheels agree: 0.64 across
  // with centres at 0.32.
  body.center = {0, 0.55f, 0};
  shape(engine, &v, PrimitiveShape::Box, "Frame", {0, 0.7f, 0}, {0.3f, 0.35f, 1.3f}, {0.9f, 0.2f, 0.15f, 1});
  shape(engine, &v, PrimitiveShape::Box, "PizzaBox", {0, 1.05f, -0.55f}, {0.6f, 0.45f, 0.6f}, {0.95f, 0.85f, 0.6f, 1});
  for (float z : {-0.65f, 0.65f})
    shape(engine, &v, PrimitiveShape::Cylinder, "Wheel", {0, 0.32f, z}, {0.64f, 0.08f, 0.64f}, kTyre)
        .transform()
        .localRotation = Quat::euler(0, 0, 90);
  shape(engine, &v, PrimitiveShape::Box, "Handlebar", {0, 1.05f, 0.55f}, {0.8f, 0.06f, 0.06f}, {0.2f, 0.2f, 0.2f, 1});
  GameObject& rider = person(engine, &v, "Rider", {0.85f, 0.15f, 0.12f, 1}, {0.2f, 0.2f, 0.25f, 1});
  rider.transform().localPosition = {0, 0.45f, -0.1f};
  v.AddComponent<CollisionChecker>();
  p.player_vehicle = &v;
  p.player_vehicle_character = &rider;
  p.Arrow = &arrow(engine, v, 2.6f);
  p.isbike = true;
  p.camera_distance = 5;
  p.camera_height = 2;
  p.camera_angle = 12;
  v.SetActive(false);
  return p;
}

// Unlike the bike, the car has no rider, and player_vehicle_character is left at its default.
Players car(Engine& engine) {
  Players p;
  GameObject& v = engine.CreateObject("Car");
  v.AddComponent<Rigidbody>().mass = 1100;
  auto& body = v.AddComponent<BoxCollider>();
  body.size = {1.8f, 1.5f, 4.0f};
  body.center = {0, 0.75f, 0};
  shape(engine, &v, PrimitiveShape::Box, "Body", {0, 0.7f, 0}, {1.8f, 0.7f, 4.0f}, {0.15f, 0.45f, 0.85f, 1});
  shape(engine, &v, PrimitiveShape::Box, "Cabin", {0, 1.35f, -0.2f}, {1.6f, 0.6f, 2.1f}, {0.35f, 0.5f, 0.62f, 1});
  shape(engine, &v, PrimitiveShape::Box, "RoofSign", {0, 1.85f, -0.2f}, {0.9f, 0.35f, 0.25f}, {0.95f, 0.2f, 0.1f, 1});
  // The remainder picks the side and the quotient the axle: w = 1 gives x 0.9, z -1.3, and w = 2
  // gives x -0.9, z 1.3.
  for (int w = 0; w < 4; ++w)
    shape(engine, &v, PrimitiveShape::Cylinder, "Wheel", {w % 2 ? 0.9f : -0.9f, 0.35f, w / 2 ? 1.3f : -1.3f},
          {0.7f, 0.12f, 0.7f}, kTyre)
        .transform()
        .localRotation = Quat::euler(0, 0, 90);
  v.AddComponent<CollisionChecker>();
  p.player_vehicle = &v;
  p.Arrow = &arrow(engine, v, 2.6f);
  p.isbike = false;
  p.camera_distance = 7;
  p.camera_height = 2.5f;
  p.camera_angle = 15;
  v.SetActive(false);
  return p;
}

}  // namespace

// The braces evaluate left to right, so the bike is created first and has index 0, the car index
// 1.
std::vector<Players> buildVehicles(Engine& engine) { return {bike(engine), car(engine)}; }

std::shared_ptr<VehicleKit> vehicleKit() { return std::make_shared<BodyKit>(); }

}  // namespace ct
