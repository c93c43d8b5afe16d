#pragma once
#include <memory>
#include <string>

#include "runtime/Math.h"

namespace ct {

class GameObject;
struct Material;

// One vehicle of the garage, in showroom order (the index the level reads).
struct CarsInfo {
  std::string carname;
  GameObject* Vehicles = nullptr;  // the showroom model; its parent carries the turntable
  int CarPrice = 0;
  bool isunlock = false;
  Color Vehicle_colour{1, 1, 1, 1};
  std::shared_ptr<Material> Vehicle_material;  // the paint; colours go on this material only
  float BrakeTorque = 0.5f, Speed = 0.5f, Sensitivity = 0.5f;
  float fov = 60;
};

}  // namespace ct
