#pragma once
#include <vector>

#include "game/gameplay/LevelsInfo.h"
#include "game/kit/VehicleSpec.h"

namespace ct {

class Engine;

// The level's vehicle records, one per entry of the vehicle list and in its order, each a
// hidden vehicle of the kit on ray-cast wheels with its driver, engine sound, arrow and,
// for a bike, its rider.
std::vector<Players> buildLevelVehicles(Engine& engine, const std::vector<VehicleSpec>& list);

}  // namespace ct
