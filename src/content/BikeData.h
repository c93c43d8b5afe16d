#pragma once
#include <string>
#include <vector>

#include "content/TownData.h"
#include "game/kit/VehicleSpec.h"

namespace ct::assets {

// A bike of the showrooms and the parking levels (assets/bikes.xml).
struct BikeEntry {
  VehicleSpec spec;  // spec.name is the ownership key and the object name
  int price = 0;
  bool owned = false;  // owned from the start
};

struct BikeShowroom {
  std::vector<BikeEntry> bikes;
  int adsToWatch = 5;
};

struct ParkingLevel {
  int seconds = 60;
  Spot start;
  std::vector<Spot> via;  // corners on the way to the spot, for the autopilot
  std::vector<Spot> bonuses;
};

struct ParkingSpot {
  Spot at;
  std::string voice;  // the spot's tag: "male", "female" or empty
};

struct Traffic {
  std::string vehicle;
  float kmh = 30;
  std::vector<Spot> waypoints;
};

struct ParkingConfig {
  std::vector<ParkingLevel> levels;
  std::vector<ParkingSpot> spots;
  std::vector<Spot> obstacles;
  std::vector<Traffic> traffic;
};

// Read from assets/bikes.xml and assets/parking.xml; a missing or damaged file gives the
// built-in five bikes, or no levels, and a log line; values out of range keep their defaults.
BikeShowroom bikeShowroom();
ParkingConfig parking();

}  // namespace ct::assets
