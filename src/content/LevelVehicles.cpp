#include "content/LevelVehicles.h"

#include <string>

#include "content/Shapes.h"
#include "content/VehicleBuilder.h"
#include "game/gameplay/CollisionChecker.h"
#include "game/kit/AIDriver.h"
#include "game/kit/BikeController.h"
#include "game/kit/CarRig.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Layers.h"

namespace ct {
namespace {

const Color kArrow{1.0f, 0.85f, 0.1f, 1};
const Color kArrowEdge{0.35f, 0.12f, 0.02f, 1};

// Points along its forward (+z): a shaft and a head of two slanted bars. It rides just ahead
// of the rider and a little below the follow camera's eye, so it shows against the road; the
// model inside is raised at the nose so that its top faces the camera behind.
// A car's arrow sits over its roof, larger, as its camera rides further back.
GameObject& arrow(Engine& engine, GameObject& vehicle, const VehicleSpec& spec) {
  const bool bike = spec.kind == VehicleKind::Bike;
  GameObject& a = engine.CreateObject("Arrow", &vehicle);
  a.transform().localPosition = {0, spec.cameraHeight - (bike ? 0.45f : 1.2f), bike ? 1.6f : 0.3f};
  GameObject& model = engine.CreateObject("Model", &a);
  model.transform().localScale = Vec3{1, 1, 1} * (bike ? 1.0f : 1.5f);
  model.transform().localRotation = Quat::euler(-35, 0, 0);
  // Each bar lies on a wider dark one, an outline that holds it apart from a yellow car or a
  // pale pavement.
  struct Bar {
    const char* name;
    Vec3 centre, size;
    float heading;
  };
  for (const Bar& b : {Bar{"Shaft", {0, 0, -0.4f}, {0.3f, 0.14f, 1.2f}, 0},
                       Bar{"HeadLeft", {-0.26f, 0, 0.38f}, {0.2f, 0.14f, 0.9f}, 40},
                       Bar{"HeadRight", {0.26f, 0, 0.38f}, {0.2f, 0.14f, 0.9f}, -40}}) {
    shape(engine, &model, PrimitiveShape::Box, b.name, b.centre, b.size, kArrow, b.heading);
    shape(engine, &model, PrimitiveShape::Box, std::string(b.name) + "Edge", b.centre + Vec3{0, -0.04f, 0},
          b.size + Vec3{0.12f, 0, 0.12f}, kArrowEdge, b.heading);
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
