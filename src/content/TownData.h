#pragma once
#include <string>
#include <vector>

#include "runtime/Math.h"

namespace ct::assets {

struct Spot {
  float x = 0, z = 0;
  float heading = 0;  // degrees about the vertical, 0 = facing +z
};

// The defaults are the built-in town, complete in itself: the game builds it when
// assets/town.xml cannot be used.
struct TownConfig {
  float spacing = 40, extent = 120, road = 10, pavement = 3;
  unsigned seed = 7;
  std::vector<Color> palette{{0.86f, 0.55f, 0.42f, 1}, {0.93f, 0.86f, 0.70f, 1}, {0.62f, 0.70f, 0.78f, 1},
                             {0.80f, 0.80f, 0.82f, 1}};
  float minHeight = 6, maxHeight = 26;
  Spot shop{20, -20};
  std::string shopName = "Courier Pizza";  // on the shop's sign, in capitals
  std::vector<Spot> parks{{-60, 60}};
  float lampEvery = 20;
  std::vector<Spot> parked{{-20, -6.8f, 90}, {60, 6.8f, 270}};
  std::vector<Spot> walkerBlocks{{-20, 20}, {60, 20}};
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

// Read from assets/town.xml and assets/levels.xml. A missing or damaged file, or one with
// nothing to build (no town element, no level), gives the built-in town or the built-in level
// and a log line saying so; a level without deliveries is logged.
TownConfig town();
std::vector<LevelData> levels();
// The one level played when assets/levels.xml cannot be used: a ride along the shop's street.
LevelData builtInLevel();

}  // namespace ct::assets
