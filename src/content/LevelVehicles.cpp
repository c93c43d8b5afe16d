#include "content/LevelVehicles.h"

#include <string>

#include "content/Shapes.h"
#include "content/VehicleBuilder.h"
#include "game/gameplay/CollisionChecker.h"
#include "game/gameplay/GuideArrow.h"
#include "game/kit/AIDriver.h"
#include "game/kit/BikeController.h"
#include "game/kit/CarRig.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Layers.h"
#include "runtime/render/MeshRenderer.h"

namespace ct {
namespace {

const Color kArrow{1.0f, 0.85f, 0.1f, 1};
const Color kArrowEdge{0.3f, 0.1f, 0.02f, 1};

// Points along its forward (+z): a shaft and a triangular head, each on a larger dark copy
// of itself, an outline that holds it apart from a yellow car or a pale sky. It floats over the
// vehicle above the follow camera's eye, so in the picture it stands over the street ahead
// and never on the road; its model is turned to the camera every frame (GuideArrow) and
// lit by nothing, so it reads the same from every side and in any light.
GameObject& arrow(Engine& engine, GameObject& vehicle, const VehicleSpec& spec) {
  const bool bike = spec.kind == VehicleKind::Bike;
  GameObject& a = engine.CreateObject("Arrow", &vehicle);
  a.transform().localPosition = {0, spec.cameraHeight + (bike ? 0.9f : 1.2f), bike ? 0.8f : 0.6f};
  GameObject& model = engine.CreateObject("Model", &a);
  model.transform().localScale = Vec3{1, 1, 1} * (bike ? 0.8f : 1.1f);
  model.AddComponent<GuideArrow>();
  auto part = [&](const std::string& name, PrimitiveShape kind, Vec3 centre, Vec3 size, Color color) -> GameObject& {
    GameObject& o = shape(engine, &model, kind, name, centre, size, color);
    o.GetComponent<MeshRenderer>()->material->unlit = true;
    return o;
  };
  constexpr float kThick = 0.08f, kEdge = 0.07f;
  const Vec3 behind{0, -0.03f, 0};
  part("Shaft", PrimitiveShape::Box, {0, 0, -0.42f}, {0.3f, kThick, 1.1f}, kArrow);
  part("ShaftEdge", PrimitiveShape::Box, Vec3{0, 0, -0.42f} + behind, {0.3f + 2 * kEdge, kThick, 1.1f + 2 * kEdge}, kArrowEdge);
  // Each half of the head is a wedge laid flat, its height across the arrow and its thickness
  // along the face's normal: its right angle on the shaft's line at the head's back, its slope
  // running out to the tip. The right half is the left one turned over, not mirrored, so the
  // two draw as one.
  constexpr float kHalfWidth = 0.55f, kBack = 0.1f, kTip = 0.95f;
  for (const float side : {-1.0f, 1.0f}) {
    const char* name = side < 0 ? "HeadLeft" : "HeadRight";
    auto half = [&](const std::string& n, float halfWidth, float back, float tip, Vec3 offset, Color color) {
      GameObject& w = part(n, PrimitiveShape::Wedge, Vec3{side * halfWidth / 2, 0, (back + tip) / 2} + offset,
                           {kThick, halfWidth, tip - back}, color);
      w.transform().localRotation = Quat::euler(0, 0, -side * 90);
    };
    half(name, kHalfWidth, kBack, kTip, {}, kArrow);
    half(std::string(name) + "Edge", kHalfWidth + 1.9f * kEdge, kBack - kEdge, kTip + 2.2f * kEdge, behind, kArrowEdge);
  }
  return a;
}

}  // namespace

std::vector<Players> buildLevelVehicles(Engine& engine, const std::vector<VehicleSpec>& list) {
  std::vector<Players> out;
  int index = 0;
  for (const auto& spec : list) {
    // Parked out of town until the level puts the chosen one at its start.
    GameObject& v = buildVehicle(engine, spec, index, {1000.0f + 20.0f * static_cast<float>(index), 0, 1000}, Quat::identity());
    ++index;
    v.layer = layers::kVehicle;
    v.AddComponent<CollisionChecker>();
    Players p;
    p.player_vehicle = &v;
    p.isbike = spec.kind == VehicleKind::Bike;
    if (p.isbike) {
      if (auto* rider = v.transform().Find("Frame/Rider")) p.player_vehicle_character = &rider->gameObject();
      p.bikeController = v.GetComponent<BikeController>();
    } else {
      p.carRig = v.GetComponent<CarRig>();
    }
    p.aiDriver = v.GetComponent<AIDriver>();
    p.Arrow = &arrow(engine, v, spec);
    p.camera_distance = spec.cameraDistance;
    p.camera_height = spec.cameraHeight;
    p.camera_angle = spec.cameraAngle;
    v.SetActive(false);
    out.push_back(p);
  }
  return out;
}

}  // namespace ct
