#pragma once
#include <memory>
#include <vector>

#include "game/gameplay/LevelsInfo.h"

namespace ct {

class Engine;
class VehicleKit;

// The level's vehicles, hidden, in the order of the vehicle list: a bike and a car, each a
// body with its arrow and, for the bike, its rider. They roll but have no engine yet.
std::vector<Players> buildVehicles(Engine& engine);
// Freezes and measures those bodies for the level.
std::shared_ptr<VehicleKit> vehicleKit();

}  // namespace ct
