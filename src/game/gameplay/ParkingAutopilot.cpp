/*
 * Reads the level's windows and rules each step, then either lets go of the controls or drives to
 * the current route point. Result windows are checked before the intro, and driving starts only
 * while the outcome is open. The route is rebuilt every step; only leg_ carries progress between
 * steps.
 */
#include "game/gameplay/ParkingAutopilot.h"

#include <string>

#include "game/gameplay/GameController.h"
#include "game/gameplay/Popwindows.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"

namespace ct {
namespace {

bool shown(const GameObject* o) { return o && o->activeInHierarchy(); }

// Close enough to a corner to turn towards the next point without stopping.
constexpr float kCornerRadius = 7;

}  // namespace

ParkingAutopilot::Outcome ParkingAutopilot::step() {
  Popwindows* windows = Popwindows::instance.get();
  GameController* rules = GameController::ins.get();
  if (!windows || !rules) {
    pilot_.release();
    return Outcome::NoLevel;
  }
  if (shown(windows->success)) {
    pilot_.release();
    return Outcome::Won;
  }
  if (shown(windows->fail)) {
    pilot_.release();
    return Outcome::Lost;
  }
  if (shown(windows->okCanvas)) {
    pilot_.release();
    if (auto* ok = windows->okCanvas->transform().Find("OkCanvas"))
      if (auto* button = ok->gameObject().GetComponent<Button>()) button->Click();
    return Outcome::Playing;
  }
  // Decided, or the black screen after parking: hands off until the window is up.
  if (windows->outcome() != Popwindows::Outcome::Open) {
    pilot_.release();
    return Outcome::Playing;
  }
  // Levels count from 1: level 3 uses parkings[2].
  const int index = rules->inputIndexLevel - 1;
  if (index < 0 || index >= static_cast<int>(rules->parkings.size()) || !rules->parkings[index]) {
    pilot_.release();
    return Outcome::NoLevel;
  }
  std::vector<Vec3> route;
  if (index < static_cast<int>(rules->locations.size()) && rules->locations[index])
    for (GameObject* corner : rules->locations[index]->transform().children())
      if (corner->name.rfind("Via", 0) == 0) route.push_back(corner->transform().position());
  // The parking spot is added last, so the route is never empty and size() - 1 below cannot wrap.
  route.push_back(rules->parkings[index]->transform().position());
  if (leg_ >= route.size()) leg_ = route.size() - 1;
  const auto state = pilot_.drive(route[leg_]);
  // With two corners leg_ goes 0, 1, 2 and stays at 2, because the last point is never passed on;
  // there the pilot keeps driving to the spot.
  if (leg_ + 1 < route.size() && pilot_.distance() < kCornerRadius) ++leg_;
  if (state == Autopilot::State::NoVehicle) return Outcome::NoLevel;
  return Outcome::Playing;
}

}  // namespace ct
