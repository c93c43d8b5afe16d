/*
 * Builds the room from flat primitives and one light, all under a single "Showroom" root that is
 * returned, so the caller can move or hide the room as a whole.
 */
#include "content/ShowroomRoom.h"

#include "game/cameras/GroundRotate.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Rotation.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshRenderer.h"

namespace ct {
namespace {


// Position, size and turn are local to `parent`; leaving out `turn` keeps the piece unrotated.
MeshRenderer& part(Engine& engine, GameObject& parent, PrimitiveShape shape, const char* name, Vec3 at, Vec3 size,
                   Color color, Quat turn = {}) {
  MeshRenderer& r = CreatePrimitive(engine, shape, name, &parent, color);
  r.transform().localPosition = at;
  r.transform().localScale = size;
  r.transform().localRotation = turn;
  return r;
}

}  // namespace

GameObject& buildShowroomRoom(Engine& engine) {
  GameObject& room = engine.CreateObject("Showroom");
  MeshRenderer& plate = part(engine, room, PrimitiveShape::Cylinder, "FloorPlate", {0, -0.02f, 0}, {6.5f, 0.02f, 6.5f},
                             {0.36f, 0.4f, 0.5f, 1});
  // Only the plate gets the component that turns it; the ring, floor and wall are separate
  // children and stay put.
  plate.gameObject().AddComponent<GroundRotate>();
  part(engine, room, PrimitiveShape::Cylinder, "Ring", {0, -0.03f, 0}, {7.1f, 0.02f, 7.1f}, {0.98f, 0.72f, 0.2f, 1});
  part(engine, room, PrimitiveShape::Box, "BackWall", {0, 3, 9}, {30, 8, 0.5f}, {0.23f, 0.3f, 0.45f, 1});
  // Its top lies at -0.035, below the ring's at -0.01 and the plate's at 0, so the three surfaces
  // never share a height.
  part(engine, room, PrimitiveShape::Box, "Floor", {0, -0.06f, 0}, {40, 0.05f, 40}, {0.3f, 0.36f, 0.5f, 1});
  GameObject& sun = engine.CreateObject("KeyLight", &room);
  sun.transform().localRotation = lookRotation({-0.4f, -0.8f, 0.5f});
  auto& light = sun.AddComponent<Light>();
  light.intensity = 1.05f;
  light.ambient = {0.5f, 0.52f, 0.6f, 1};
  return room;
}

}  // namespace ct
