#pragma once
#include <vector>

#include "game/kit/VehicleSpec.h"

namespace ct::assets {

// The vehicles of assets/vehicles.xml in their order. A missing or damaged file gives the
// built-in four (two bikes, two cars) and logs why; a value out of range keeps its default.
std::vector<VehicleSpec> vehicles();

}  // namespace ct::assets
