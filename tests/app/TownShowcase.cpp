/*
 * Builds a small street scene in an engine: camera and light, crossing roads, two rows of houses
 * and trees, an awning, a van and a courier. Every visible shape goes through one helper, which
 * creates a primitive, places it under a parent and counts it if static. Scenery is static, while
 * the van and courier are parents of non-static parts, so moving the parent carries the whole
 * figure. All creation happens inside one engine batch, which closes before a zero-length step;
 * the returned record holds the static count and pointers to the two movable objects.
 */
#include "TownShowcase.h"

#include <string>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/render/BlobShadow.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshRenderer.h"

namespace ct::test {
namespace {

// Holds references only, so the engine and the town must both outlive it; the running static count
// is written straight into the town.
struct Builder {
  Engine& engine;
  TownShowcase& town;

  // Position, size and yaw are relative to the parent. Only yaw can be given here, so a part
  // needing another tilt has its rotation overwritten afterwards, as the wheels do.
  MeshRenderer& part(PrimitiveShape shape, const char* name, GameObject* parent, Vec3 at, Vec3 size, Color color,
                     bool isStatic, float yaw = 0) {
    MeshRenderer& r = CreatePrimitive(engine, shape, name, parent, color);
    r.transform().localPosition = at;
    r.transform().localScale = size;
    r.transform().localRotation = Quat::euler(0, yaw, 0);
    r.isStatic = isStatic;
    // The bool adds 1 or 0, so the count reflects the flag at creation and would not follow a
    // later change to isStatic.
    town.staticShapes += isStatic;
    return r;
  }

  // The front is the local -Z side, where door and windows go, so the parent must be turned to
  // face the street. at.y is ignored: walls are centred at half their height to stand on 0.
  void house(GameObject& street, Vec3 at, float width, float depth, float height, Color wall, Color roof, bool gable) {
    part(PrimitiveShape::Box, "Walls", &street, {at.x, height / 2, at.z}, {width, height, depth}, wall, true);
    if (gable)
      part(PrimitiveShape::Roof, "Roof", &street, {at.x, height + 0.9f, at.z}, {width + 0.4f, 1.8f, depth + 0.4f}, roof, true);
    else
      part(PrimitiveShape::Box, "Parapet", &street, {at.x, height + 0.15f, at.z}, {width + 0.2f, 0.3f, depth + 0.2f}, roof, true);
    // Centred 0.02 outside the wall plane, so the 0.08 thick door stands 0.06 proud instead of
    // being hidden in the wall.
    part(PrimitiveShape::Box, "Door", &street, {at.x, 1.0f, at.z - depth / 2 - 0.02f}, {1.0f, 2.0f, 0.08f}, {0.35f, 0.22f, 0.15f, 1},
         true);
    for (float x : {-width / 4, width / 4})
      part(PrimitiveShape::Box, "Window", &street, {at.x + x, height * 0.62f, at.z - depth / 2 - 0.02f}, {1.1f, 1.0f, 0.06f},
           {0.55f, 0.75f, 0.9f, 1}, true);
  }

  void tree(GameObject& street, Vec3 at) {
    part(PrimitiveShape::Cylinder, "Trunk", &street, {at.x, 0.8f, at.z}, {0.3f, 0.8f, 0.3f}, {0.45f, 0.3f, 0.18f, 1}, true);
    part(PrimitiveShape::Cone, "Crown", &street, {at.x, 2.6f, at.z}, {1.8f, 2.4f, 1.8f}, {0.22f, 0.55f, 0.25f, 1}, true);
  }
};

}  // namespace

TownShowcase buildTownShowcase(Engine& engine) {
  TownShowcase town;
  Builder b{engine, town};
  {
    // The inner braces end this batch before Step is called below.
    Engine::Batch batch(engine);
    GameObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.transform().localPosition = {-3, 6.5f, -24};
    cameraObject.transform().localRotation = Quat::euler(16, 8, 0);
    cameraObject.AddComponent<Camera>();
    GameObject& sun = engine.CreateObject("Sun");
    sun.transform().localRotation = Quat::euler(50, -30, 0);
    sun.AddComponent<Light>();

    GameObject& streets = engine.CreateObject("Streets");
    const Color asphalt{0.32f, 0.33f, 0.36f, 1}, pavement{0.72f, 0.7f, 0.66f, 1}, stripe{0.95f, 0.92f, 0.8f, 1};
    b.part(PrimitiveShape::Box, "Main Street", &streets, {0, 0.02f, 20}, {8, 0.04f, 120}, asphalt, true);
    // Raised 0.005 above the main street so that the two surfaces are not coplanar where they
    // cross.
    b.part(PrimitiveShape::Box, "Cross Street", &streets, {0, 0.025f, 20}, {120, 0.04f, 8}, asphalt, true);
    for (int i = -6; i <= 6; ++i) {
      // i = 2 gives z = 20, the middle of the cross street, so the junction stays unmarked.
      if (i == 2) continue;
      b.part(PrimitiveShape::Box, "Stripe", &streets, {0, 0.05f, static_cast<float>(i) * 8 + 4}, {0.25f, 0.02f, 3}, stripe, true);
    }
    for (float side : {-1.0f, 1.0f}) {
      b.part(PrimitiveShape::Box, "Pavement", &streets, {side * 5.5f, 0.08f, 20}, {3, 0.16f, 120}, pavement, true);
      for (int i = 0; i < 6; ++i) {
        // Gives -16, -4, 8, 20, 32 and 44; only 20 is skipped, leaving five lots a side.
        const float z = -16.0f + static_cast<float>(i) * 12;
        if (z > 10 && z < 30) continue;  // the crossing
        const Color walls[] = {{0.93f, 0.84f, 0.68f, 1}, {0.78f, 0.5f, 0.4f, 1}, {0.85f, 0.88f, 0.9f, 1}, {0.95f, 0.75f, 0.45f, 1}};
        const Color roofs[] = {{0.7f, 0.3f, 0.25f, 1}, {0.35f, 0.38f, 0.45f, 1}};
        // Varies from 4 to 8.5 in steps of 1.5. For i = 1 the right side gets 10 % 4 = 2, so 7,
        // and the left 7 % 4 = 3, so 8.5.
        const float height = 4.0f + static_cast<float>((i * 7 + (side > 0 ? 3 : 0)) % 4) * 1.5f;
        GameObject& lot = engine.CreateObject("Lot", &streets);
        lot.transform().localPosition = {side * 12, 0, z};
        lot.transform().localRotation = Quat::euler(0, side > 0 ? 90 : -90, 0);
        // The side shifts the wall colour by one, so facing houses differ; i = 1 and 4 get flat
        // roofs.
        b.house(lot, {0, 0, 0}, 9, 7, height, walls[(i + (side > 0)) % 4], roofs[i % 2], i % 3 != 1);
        // Lots are 12 apart and houses 9 wide, so z + 6 is the middle of the gap.
        b.tree(streets, {side * 6.2f, 0, z + 6});
      }
    }

    // A chequered awning over a shop door: a textured static shape, the picture repeated.
    auto checks = std::make_shared<Picture>();
    checks->width = checks->height = 16;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // Four 8 by 8 squares: (0,0) and (8,8) are red, (8,0) and (0,8) pale, so the pattern
        // continues unbroken when repeated.
        const bool red = (x / 8 + y / 8) % 2 == 0;
        checks->rgba.insert(checks->rgba.end(), {static_cast<std::uint8_t>(red ? 220 : 245), static_cast<std::uint8_t>(red ? 50 : 240),
                                                 static_cast<std::uint8_t>(red ? 50 : 230), 255});
      }
    // Against the house front at x = -8.5, high end at the wall.
    MeshRenderer& awning = b.part(PrimitiveShape::Wedge, "Awning", &streets, {-7.9f, 3.0f, -4}, {4, 0.8f, 1.2f}, {1, 1, 1, 1}, true, 90);
    awning.material->texture = std::make_shared<const Sprite>(Sprite{"awning", checks});
    awning.material->textureScale = {3, 1};

    // A delivery van: body, cabin, wheels; not static, it drives.
    GameObject& van = engine.CreateObject("Van");
    van.transform().localPosition = {-2, 0, 2};
    van.transform().localRotation = Quat::euler(0, 15, 0);
    auto& vanShadow = van.AddComponent<BlobShadow>();
    vanShadow.radius = 2.4f;
    vanShadow.groundHeight = 0.05f;  // the road's top
    const Color paint{0.95f, 0.55f, 0.15f, 1};
    b.part(PrimitiveShape::Box, "Body", &van, {0, 1.25f, -0.4f}, {1.9f, 1.7f, 3.2f}, paint, false);
    b.part(PrimitiveShape::Box, "Cabin", &van, {0, 0.95f, 1.75f}, {1.9f, 1.1f, 1.2f}, paint, false);
    // Fills the step between the cabin top at 1.5 and the body top at 2.1.
    b.part(PrimitiveShape::Wedge, "Windscreen", &van, {0, 1.8f, 1.75f}, {1.8f, 0.6f, 1.2f}, {0.3f, 0.45f, 0.6f, 1}, false, 180);
    for (float x : {-0.95f, 0.95f})
      for (float z : {-1.3f, 1.6f}) {
        MeshRenderer& wheel = b.part(PrimitiveShape::Torus, "Wheel", &van, {x, 0.4f, z}, {0.8f, 0.9f, 0.8f}, {0.12f, 0.12f, 0.13f, 1}, false);
        // Replaces the rotation set by part with a quarter turn about Z, standing the wheel
        // upright along the van's side.
        wheel.transform().localRotation = Quat::euler(0, 0, 90);
      }
    town.van = &van;

    // A courier: legs, body, head and a parcel.
    GameObject& courier = engine.CreateObject("Courier");
    courier.transform().localPosition = {1.6f, 0, 0.5f};
    courier.transform().localRotation = Quat::euler(0, -60, 0);
    auto& courierShadow = courier.AddComponent<BlobShadow>();
    courierShadow.radius = 0.55f;
    courierShadow.groundHeight = 0.05f;
    for (float x : {-0.13f, 0.13f})
      b.part(PrimitiveShape::Capsule, "Leg", &courier, {x, 0.45f, 0}, {0.2f, 0.45f, 0.2f}, {0.2f, 0.25f, 0.45f, 1}, false);
    b.part(PrimitiveShape::Capsule, "Body", &courier, {0, 1.2f, 0}, {0.5f, 0.4f, 0.32f}, {0.15f, 0.6f, 0.35f, 1}, false);
    b.part(PrimitiveShape::Sphere, "Head", &courier, {0, 1.8f, 0}, {0.34f, 0.36f, 0.34f}, {0.95f, 0.78f, 0.62f, 1}, false);
    b.part(PrimitiveShape::Sphere, "Cap", &courier, {0, 1.9f, 0.02f}, {0.36f, 0.2f, 0.36f}, {0.9f, 0.2f, 0.2f, 1}, false);
    b.part(PrimitiveShape::Box, "Parcel", &courier, {0, 1.15f, 0.35f}, {0.45f, 0.35f, 0.35f}, {0.75f, 0.58f, 0.36f, 1}, false);
    town.courier = &courier;
  }
  // Runs after the batch has closed, with no time elapsed, so the scene is stepped once before the
  // caller receives it.
  engine.Step(0.0f);
  return town;
}

}  // namespace ct::test
