#include "content/LevelVehicles.h"

#include "content/Shapes.h"
#include "content/VehicleBuilder.h"
#include "game/gameplay/CollisionChecker.h"
#include "game/gameplay/IkControll.h"
#include "runtime/animation/Animator.h"
#include "game/kit/AIDriver.h"
#include "game/kit/BikeController.h"
#include "game/kit/CarRig.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Layers.h"

namespace ct {
namespace {

const Color kArrow{1.0f, 0.85f, 0.1f, 1};

// Points along its forward (+z): a shaft and a head of two slanted bars.
GameObject& arrow(Engine& engine, GameObject& vehicle, float height) {
  GameObject& a = engine.CreateObject("Arrow", &vehicle);
  a.transform().localPosition = {0, height, 0};
  shape(engine, &a, PrimitiveShape::Box, "Shaft", {0, 0, -0.35f}, {0.22f, 0.12f, 1.1f}, kArrow);
  shape(engine, &a, PrimitiveShape::Box, "HeadLeft", {-0.2f, 0, 0.35f}, {0.14f, 0.12f, 0.75f}, kArrow, 40);
  shape(engine, &a, PrimitiveShape::Box, "HeadRight", {0.2f, 0, 0.35f}, {0.14f, 0.12f, 0.75f}, kArrow, -40);
  return a;
}

// The rider's hands go to two grips at the ends of the handlebar.
void gripHandlebar(Engine& engine, GameObject& bike, GameObject& rider) {
  Transform* bar = bike.transform().Find("Frame/Handlebar");
  if (!bar) return;
  GameObject& right = engine.CreateObject("RightGrip", &bar->gameObject());
  right.transform().localPosition = {0, -1, 0};  // the bar is a cylinder lying on its side: its ends are at y = +-1
  GameObject& left = engine.CreateObject("LeftGrip", &bar->gameObject());
  left.transform().localPosition = {0, 1, 0};
  if (!rider.GetComponent<Animator>()) rider.AddComponent<Animator>().AddState({"ride"});
  auto& hands = rider.AddComponent<IkControll>();
  hands.ikActive = true;
  hands.rightHandObj = &right.transform();
  hands.leftHandObj = &left.transform();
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
      if (auto* rider = v.transform().Find("Frame/Rider")) {
        p.player_vehicle_character = &rider->gameObject();
        gripHandlebar(engine, v, rider->gameObject());
      }
      p.bikeController = v.GetComponent<BikeController>();
    } else {
      p.carRig = v.GetComponent<CarRig>();
    }
    p.aiDriver = v.GetComponent<AIDriver>();
    p.Arrow = &arrow(engine, v, p.isbike ? 2.4f : 2.6f);
    p.camera_distance = spec.cameraDistance;
    p.camera_height = spec.cameraHeight;
    p.camera_angle = spec.cameraAngle;
    v.SetActive(false);
    out.push_back(p);
  }
  return out;
}

}  // namespace ct
