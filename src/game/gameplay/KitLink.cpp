#include "game/gameplay/KitLink.h"

#include "game/gameplay/LevelsInfo.h"
#include "game/kit/BikeController.h"
#include "game/kit/CarController.h"
#include "game/kit/Speedometer.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Rigidbody.h"

namespace ct {
namespace {

template <class T>
T* on(const Players& vehicle) {
  return vehicle.player_vehicle ? vehicle.player_vehicle->GetComponent<T>() : nullptr;
}

}  // namespace

void KitLink::setInputActive(Players& vehicle, bool active) {
  if (auto* bike = on<BikeController>(vehicle)) bike->inputActive = active;
}

void KitLink::zeroAcceleration(Players& vehicle) {
  if (auto* bike = on<BikeController>(vehicle)) bike->accelFwd = bike->accelBack = 0;
}

// The vehicle's own controller: the class-wide one is only the last created, which need
// not be the vehicle being driven when the list holds several of a kind.
void KitLink::mute(Players& vehicle) {
  if (vehicle.isbike) {
    if (auto* bike = on<BikeController>(vehicle)) bike->Mute();
  } else if (auto* car = on<CarController>(vehicle)) {
    car->Mute();
  }
}

void KitLink::freeze(Players& vehicle, bool frozen) {
  if (auto* body = on<Rigidbody>(vehicle)) {
    body->constraints = frozen ? RigidbodyConstraints::FreezeAll : RigidbodyConstraints::None;
    if (frozen) {
      body->setVelocity({});
      body->setAngularVelocity({});
    }
  }
}

float KitLink::speedKmh(const Players& vehicle) const {
  return vehicle.player_vehicle ? Speedometer::kmh(*vehicle.player_vehicle) : 0.0f;
}

}  // namespace ct
