#pragma once
#include <string>
#include <vector>

#include "runtime/Math.h"

namespace ct::assets {

struct Spot {
  float x = 0, z = 0;
  float heading = 0;  // degrees about the vertical, 0 = facing +z
};

struct TownConfig {
  float spacing = 40, extent = 120, road = 10, pavement = 3;
  unsigned seed = 7;
  std::vector<Color> palette;
  float minHeight = 6, maxHeight = 26;
  Spot shop{20, -20};
  std::vector<Spot> parks;
  float lampEvery = 20;
  std::vector<Spot> parked;
  std::vector<Spot> walkerBlocks;
};

struct DeliveryData {
  float x = 0, z = 0;
  int side = 1;        // which kerb the customer waits at: +1 or -1
  bool alongX = true;  // the street of the stop runs along x
  float seconds = 60;
};

struct LevelData {
  std::string instructions, order, reply;
  Spot start;
  std::vector<Spot> checkpoints;
  std::vector<DeliveryData> deliveries;
  std::vector<Spot> ramps;
  std::vector<Spot> pickups;  // coins on the route, each one pickup on the level's score
};

// Read from assets/town.xml and assets/levels.xml; a missing or damaged file gives the
// defaults (no levels) and a log line; a level without deliveries is logged.
TownConfig town();
std::vector<LevelData> levels();

}  // namespace ct::assets
