/*
 * Builds the showroom's vehicles and room out of scaled primitives. Both vehicle builders hang
 * their parts under one root through two helpers: part() gives a piece its own fixed colour, while
 * painted() makes it wear the caller's shared material. buildShowroomVehicle() picks the bike or
 * the car from the vehicle's flag, and buildShowroomRoom() sets up the surroundings on its own.
 */
#include "content/ShowroomModels.h"

#include "game/cameras/GroundRotate.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Rotation.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshRenderer.h"

namespace ct {
namespace {

// Colours of the parts that keep their look whatever paint the vehicle wears.
const Color kTyre{0.1f, 0.1f, 0.11f, 1};
const Color kMetal{0.72f, 0.74f, 0.78f, 1};
const Color kGlass{0.55f, 0.75f, 0.9f, 1};
const Color kSeat{0.15f, 0.13f, 0.12f, 1};

MeshRenderer& part(Engine& engine, GameObject& parent, PrimitiveShape shape, const char* name, Vec3 at, Vec3 size,
                   Color color, Quat turn = {}) {
  MeshRenderer& r = CreatePrimitive(engine, shape, name, &parent, color);
  r.transform().localPosition = at;
  r.transform().localScale = size;
  r.transform().localRotation = turn;
  return r;
}

// Goes through part() for the placement, then swaps in the shared material. `paint` must not be
// null, since its colour is read first.
MeshRenderer& painted(Engine& engine, GameObject& parent, PrimitiveShape shape, const char* name, Vec3 at, Vec3 size,
                      const std::shared_ptr<Material>& paint, Quat turn = {}) {
  MeshRenderer& r = part(engine, parent, shape, name, at, size, paint->color, turn);
  // The pointer is shared, not the colour copied: that is what lets one change to the material
  // reach every painted part.
  r.material = paint;
  return r;
}

void wheel(Engine& engine, GameObject& parent, Vec3 at, float diameter, float width) {
  // A quarter turn about z lays the cylinder's axis across the vehicle, along x.
  const Quat side = Quat::euler(0, 0, 90);
  part(engine, parent, PrimitiveShape::Cylinder, "Wheel", at, {diameter, width / 2, diameter}, kTyre, side);
  // The y scale of a cylinder is half its height, so the extra 0.01 makes the hub stand 0.01 proud
  // of the tyre on each side and keeps its faces from coinciding with the tyre's.
  part(engine, parent, PrimitiveShape::Cylinder, "Hub", at, {diameter * 0.45f, width / 2 + 0.01f, diameter * 0.45f},
       kMetal, side);
}

void bike(Engine& engine, GameObject& root, const std::shared_ptr<Material>& paint) {
  // The centre's height is half the diameter (0.32 of 0.64), so the wheel touches the ground at y
  // = 0. Change both together.
  wheel(engine, root, {0, 0.32f, 0.62f}, 0.64f, 0.12f);
  wheel(engine, root, {0, 0.32f, -0.62f}, 0.64f, 0.14f);
  painted(engine, root, PrimitiveShape::Box, "Body", {0, 0.55f, -0.2f}, {0.34f, 0.34f, 0.9f}, paint);
  painted(engine, root, PrimitiveShape::Box, "Tank", {0, 0.78f, 0.22f}, {0.3f, 0.22f, 0.42f}, paint);
  painted(engine, root, PrimitiveShape::Box, "FrontShield", {0, 0.72f, 0.52f}, {0.36f, 0.5f, 0.1f}, paint,
          Quat::euler(-18, 0, 0));
  part(engine, root, PrimitiveShape::Box, "Seat", {0, 0.8f, -0.32f}, {0.28f, 0.08f, 0.55f}, kSeat);
  part(engine, root, PrimitiveShape::Cylinder, "Fork", {0, 0.62f, 0.6f}, {0.05f, 0.32f, 0.05f}, kMetal,
       Quat::euler(-15, 0, 0));
  part(engine, root, PrimitiveShape::Cylinder, "Handlebar", {0, 1.02f, 0.5f}, {0.04f, 0.3f, 0.04f}, kMetal,
       Quat::euler(0, 0, 90));
  part(engine, root, PrimitiveShape::Sphere, "Headlight", {0, 0.9f, 0.6f}, {0.14f, 0.14f, 0.08f}, {1, 0.97f, 0.8f, 1});
  painted(engine, root, PrimitiveShape::Box, "Carrier", {0, 0.95f, -0.68f}, {0.44f, 0.36f, 0.4f}, paint);
}

void car(Engine& engine, GameObject& root, const std::shared_ptr<Material>& paint) {
  // Four wheels from the two sides and the two axles; again the height 0.36 is half of 0.72.
  for (float x : {-0.78f, 0.78f})
    for (float z : {-1.15f, 1.2f}) wheel(engine, root, {x, 0.36f, z}, 0.72f, 0.26f);
  painted(engine, root, PrimitiveShape::Box, "Body", {0, 0.72f, 0}, {1.6f, 0.62f, 3.4f}, paint);
  painted(engine, root, PrimitiveShape::Box, "Cabin", {0, 1.3f, -0.35f}, {1.5f, 0.62f, 2.1f}, paint);
  part(engine, root, PrimitiveShape::Box, "Windscreen", {0, 1.3f, 0.72f}, {1.36f, 0.5f, 0.04f}, kGlass,
       Quat::euler(-20, 0, 0));
  for (float x : {-0.76f, 0.76f})
    part(engine, root, PrimitiveShape::Box, "SideWindow", {x, 1.32f, -0.2f}, {0.03f, 0.4f, 1.2f}, kGlass);
  for (float x : {-0.55f, 0.55f})
    part(engine, root, PrimitiveShape::Sphere, "Headlight", {x, 0.8f, 1.7f}, {0.26f, 0.16f, 0.06f},
         {1, 0.97f, 0.8f, 1});
  part(engine, root, PrimitiveShape::Box, "Bumper", {0, 0.45f, 1.72f}, {1.62f, 0.16f, 0.1f}, kMetal);
}

}  // namespace

// The root is made at its default place under `parent` and carries the vehicle's name; parts are
// positioned relative to it, so moving the root moves the whole model.
GameObject& buildShowroomVehicle(Engine& engine, const assets::GarageVehicle& vehicle, std::shared_ptr<Material> paint,
                                 GameObject* parent) {
  GameObject& root = engine.CreateObject(vehicle.name, parent);
  if (vehicle.bike)
    bike(engine, root, paint);
  else
    car(engine, root, paint);
  return root;
}

GameObject& buildShowroomRoom(Engine& engine) {
  GameObject& room = engine.CreateObject("Showroom");
  // The layers are stacked by their tops so that they do not flicker: the plate at 0, where the
  // wheels stand, the ring at -0.01 and the floor at -0.035.
  MeshRenderer& plate = part(engine, room, PrimitiveShape::Cylinder, "FloorPlate", {0, -0.02f, 0}, {6.5f, 0.02f, 6.5f},
                             {0.36f, 0.4f, 0.5f, 1});
  plate.gameObject().AddComponent<GroundRotate>();
  // Wider than the plate by 0.6, so a border 0.3 wide shows all round it. It has no GroundRotate
  // and stays still while the plate turns.
  part(engine, room, PrimitiveShape::Cylinder, "Ring", {0, -0.03f, 0}, {7.1f, 0.02f, 7.1f}, {0.98f, 0.72f, 0.2f, 1});
  part(engine, room, PrimitiveShape::Box, "BackWall", {0, 3, 9}, {30, 8, 0.5f}, {0.23f, 0.3f, 0.45f, 1});
  part(engine, room, PrimitiveShape::Box, "Floor", {0, -0.06f, 0}, {40, 0.05f, 40}, {0.3f, 0.36f, 0.5f, 1});
  GameObject& sun = engine.CreateObject("KeyLight", &room);
  // Aims the light down and towards +z, where the back wall stands.
  sun.transform().localRotation = lookRotation({-0.4f, -0.8f, 0.5f});
  auto& light = sun.AddComponent<Light>();
  light.intensity = 1.05f;
  light.ambient = {0.5f, 0.52f, 0.6f, 1};
  return room;
}

}  // namespace ct
