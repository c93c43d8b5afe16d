#pragma once
#include "game/kit/VehicleSpec.h"
#include "runtime/Component.h"

namespace ct {

// The tuning a vehicle was built from and its place in the vehicle list.
class VehicleInfo : public Behaviour<VehicleInfo> {
 public:
  int index = 0;
  VehicleSpec spec;
};

}  // namespace ct
