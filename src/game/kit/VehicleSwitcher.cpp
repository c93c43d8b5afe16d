/*
 * Cycles through a list of vehicles, moving driver, camera, speed display and touch controls over
 * together. Start takes the first entry and Next the following one. Both go through drive, which
 * does the whole handover.
 */
#include "game/kit/VehicleSwitcher.h"

#include "game/cameras/VehicleCamera1.h"
#include "game/cameras/VehicleCamera2.h"
#include "game/kit/AIDriver.h"
#include "game/kit/Speedometer.h"
#include "game/kit/VehicleInfo.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {

void VehicleSwitcher::Start() { drive(0); }

void VehicleSwitcher::Update() {
  if (engine().input().GetKeyDown("tab")) Next();
}

void VehicleSwitcher::Next() {
  // Wraps round: with three vehicles, index 2 leads to 0. The check also keeps the remainder from
  // dividing by zero.
  if (!vehicles.empty()) drive((current_ + 1) % vehicles.size());
}

void VehicleSwitcher::drive(std::size_t index) {
  // Stored even if that vehicle is gone, so the next call moves on past the gap.
  current_ = index;
  GameObject* driven = nullptr;
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    GameObject* v = vehicles[i].get();
    if (!v) continue;
    if (auto* driver = v->GetComponent<AIDriver>()) driver->setEnabled(false);
    if (i == index) driven = v;
  }
  if (!driven) return;
  // Switched on last, so it is the player's.
  if (auto* driver = driven->GetComponent<AIDriver>()) driver->setEnabled(true);
  auto* info = driven->GetComponent<VehicleInfo>();
  // A vehicle without info counts as a bike, and its camera keeps the distance, height and angle
  // it had.
  const bool bike = !info || info->spec.kind == VehicleKind::Bike;
  FollowView* follow = bike ? static_cast<FollowView*>(bikeCamera) : static_cast<FollowView*>(carCamera);
  if (bikeCamera) bikeCamera->setEnabled(bike);
  if (carCamera) carCamera->setEnabled(!bike);
  if (follow) {
    follow->target = driven;
    if (info) {
      follow->distance = info->spec.cameraDistance;
      follow->height = info->spec.cameraHeight;
      follow->Angle = info->spec.cameraAngle;
    }
  }
  if (speedometer) speedometer->vehicle = driven;
  if (auto* c = bikeControls.get()) c->SetActive(bike);
  if (auto* c = carControls.get()) c->SetActive(!bike);
}

}  // namespace ct
