#pragma once
#include "game/gameplay/VehicleKit.h"

namespace ct {

// The level's link to the vehicle kit: bike and car controllers, the body and the engine.
class KitLink : public VehicleKit {
 public:
  void setInputActive(Players& vehicle, bool active) override;
  void zeroAcceleration(Players& vehicle) override;
  void mute(Players& vehicle) override;
  void freeze(Players& vehicle, bool frozen) override;
  float speedKmh(const Players& vehicle) const override;
};

}  // namespace ct
