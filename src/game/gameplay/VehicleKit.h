#pragma once

namespace ct {

class Component;
struct Players;
struct Transform;

// What the level asks of the vehicle kit beyond switching its components on and off: the
// rider's input flag, the acceleration inputs, the engine mute and the body's freeze.
class VehicleKit {
 public:
  virtual ~VehicleKit() = default;
  virtual void setInputActive(Players& vehicle, bool active) = 0;
  virtual void zeroAcceleration(Players& vehicle) = 0;
  virtual void mute(Players& vehicle) = 0;
  virtual void freeze(Players& vehicle, bool frozen) = 0;
  // For the speed display; 0 when the kit cannot tell.
  virtual float speedKmh(const Players& vehicle) const = 0;
};

}  // namespace ct
