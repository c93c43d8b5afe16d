#pragma once
#include <vector>

#include "content/BikeData.h"

namespace ct {

class Engine;
class GameObject;

// The showroom's bikes as rideable kit vehicles, named after the bikes, tagged "Player",
// parked out of town; the level puts the chosen one at its start.
std::vector<GameObject*> buildBikeFleet(Engine& engine, const std::vector<assets::BikeEntry>& bikes);

}  // namespace ct
