/*
 * Builds the free ride scene: the town, a flat ground to ride on, a follow camera, every bike of
 * the fleet and a small overlay with a way home. At its start FreeRide leaves one bike active,
 * puts it at the starting point and gives it to the camera. The bikes are built first and handed
 * over as a list, in which the saved player index is a position.
 */
#include <string>

#include "content/BikeData.h"
#include "content/BikeFleet.h"
#include "content/Bind.h"
#include "content/Scenes.h"
#include "content/TouchControls.h"
#include "content/TownBuilder.h"
#include "content/TownData.h"
#include "content/UiKit.h"
#include "content/WorldEdge.h"
#include "game/cameras/VehicleCamera1.h"
#include "game/common/BackKey.h"
#include "game/common/SceneNames.h"
#include "game/progress/SavedKeys.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/ui/Button.h"

namespace ct {
namespace {

// The free ride: the bike chosen in the picture shop at the pizza shop's door, no clock.
class FreeRide : public Behaviour<FreeRide> {
 public:
  std::vector<GameObject*> bikes;
  VehicleCamera1* camera = nullptr;
  Vec3 start;

  void Start() override {
    // Time runs at normal speed here whatever scale an earlier scene left behind.
    engine().time().timeScale = 1;
    const int chosen = engine().settings().GetInt(keys::PlayerIndex);
    // An index outside the list turns every bike off; the first one is then switched on instead.
    // With three bikes and a saved index of 5, bike 0 is ridden. An empty list ends the method
    // below.
    for (std::size_t i = 0; i < bikes.size(); ++i) bikes[i]->SetActive(static_cast<int>(i) == chosen);
    GameObject* bike = chosen >= 0 && chosen < static_cast<int>(bikes.size()) ? bikes[static_cast<std::size_t>(chosen)] : nullptr;
    if (!bike && !bikes.empty()) {
      bike = bikes.front();
      bike->SetActive(true);
    }
    if (!bike) return;
    // The physics body and the transform are both moved, so neither is left where the bike was
    // built.
    if (auto* body = bike->GetComponent<Rigidbody>()) body->Teleport(start, Quat::euler(0, 90, 0));
    bike->transform().setPosition(start);
    bike->transform().setRotation(Quat::euler(0, 90, 0));
    if (camera) camera->target = bike;
  }
  void Home() { engine().scenes().LoadScene(scene::BikeShowroom); }
  // Object pointers have to pass through the map so that a clone refers to its own objects; start
  // is a plain value and needs none.
  void Remap(const CloneMap& map) override {
    map(bikes);
    map(camera);
  }
};

}  // namespace

void scenes::buildMadLevel(Engine& engine) {
  const auto town = assets::town();
  GameObject& sun = engine.CreateObject("Sun");
  sun.transform().localRotation = Quat::euler(50, 30, 0);
  sun.AddComponent<Light>();
  buildTown(engine, town);
  GameObject& ground = engine.CreateObject("Ground");
  ground.transform().localPosition = {0, -0.5f, 0};
  // The box is 1 thick and centred at -0.5, so its top lies at height 0. An extent of 300 gives
  // sides of 800, 100 past the town on each side.
  ground.AddComponent<BoxCollider>().size = {2 * town.extent + 200, 1, 2 * town.extent + 200};

  GameObject& camera = engine.CreateObject("Main Camera");
  camera.transform().localPosition = {0, 20, -30};
  camera.AddComponent<Camera>().farClipPlane = 600;
  auto& follow = camera.AddComponent<VehicleCamera1>();
  follow.distance = 6;
  follow.height = 2.6f;
  follow.Angle = 14;

  GameObject& rideObject = engine.CreateObject("MadLevel");
  auto& ride = rideObject.AddComponent<FreeRide>();
  ride.camera = &follow;
  // Slightly above the ground, and off the shop by half a block less 2.5: a spacing of 60 gives
  // 27.5 along z.
  ride.start = {town.shop.x - 10, 0.1f, town.shop.z + town.spacing / 2 - 2.5f};
  ride.bikes = buildBikeFleet(engine, assets::bikeShowroom().bikes);
  keepOnRoads(engine, townArea(town), ride.bikes);

  GameObject& canvas = ui::canvas(engine, "Canvas", 10);
  ui::image(engine, canvas, "TitleBand", {{0.5f, 1}, {0, -45}, {420, 60}}, {0, 0, 0, 0.5f}, "button");
  ui::text(engine, canvas, "Title", {{0.5f, 1}, {0, -45}, {400, 50}}, "Free ride", 34, {1, 1, 1, 1});
  Button& home = ui::button(engine, canvas, "HomeButton", {{0, 1}, {90, -45}, {150, 60}}, "Home", {0.92f, 0.94f, 1, 1});
  ui::onClick(home, ride, [](FreeRide& r) { r.Home(); });
  canvas.AddComponent<BackKey>().add(canvas, &home);
  buildTouchControls(engine, "canvasBikeControl", VehicleKind::Bike);
}

}  // namespace ct
