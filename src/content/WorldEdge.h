#pragma once
#include <vector>

#include "game/kit/RoadRespawn.h"
#include "runtime/Math.h"

namespace ct {

class Engine;
class GameObject;
namespace assets {
struct TownConfig;
}

// A drivable rectangle on the ground (x and z) and the centre lines of its roads.
struct DrivableArea {
  Vec2 min, max;
  float ground = 0;  // height of its surface
  std::vector<RoadRespawn::Road> roads;
};

// The town's streets, and the rectangle just beyond the outer streets' asphalt.
DrivableArea townArea(const assets::TownConfig& town);

// Closes the area: a concrete wall round it, red and white along its top so the player sees
// it coming, as one object "Edge" with one static compound.
GameObject& buildWorldEdge(Engine& engine, GameObject* parent, const DrivableArea& area);

// "RoadRespawn", which puts the vehicles that leave the area (over its wall, through it, or
// falling below it) back on its nearest road.
RoadRespawn& keepOnRoads(Engine& engine, const DrivableArea& area, std::vector<GameObject*> vehicles);

}  // namespace ct
