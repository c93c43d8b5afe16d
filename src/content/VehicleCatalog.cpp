/*
 * Turns the vehicle file into a list of specs, or gives the built-in list when the file can't be
 * read, can't be parsed or names no vehicle. An entry starts from the VehicleSpec defaults, and
 * its attributes then replace them one at a time. Nothing is cached: a call reads and parses the
 * file again, so keep the result rather than asking in a loop.
 */
#include "content/VehicleCatalog.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <string>

#include "content/AssetValues.h"
#include "content/Assets.h"
#include "runtime/AtomicFile.h"
#include "runtime/Log.h"

namespace ct::assets {
namespace {

constexpr std::size_t kMaxFile = 1 << 20;
constexpr std::size_t kMaxVehicles = 64;

// Specs are made by copying, so a change to one flows into those copied from it: the pickup takes
// the hatchback's kind and its camera distance of 7 and height of 3, but sets its own mass and top
// speed.
std::vector<VehicleSpec> builtIn() {
  VehicleSpec scooter;
  scooter.name = "Scooter";
  VehicleSpec sport = scooter;
  sport.name = "Sport Bike";
  sport.topSpeedKmh = 110;
  sport.accel = 8;
  VehicleSpec hatch;
  hatch.name = "Hatchback";
  hatch.kind = VehicleKind::Car;
  hatch.mass = 1100;
  hatch.cameraDistance = 7;
  hatch.cameraHeight = 3;
  VehicleSpec pickup = hatch;
  pickup.name = "Pickup";
  pickup.topSpeedKmh = 70;
  pickup.mass = 1600;
  return {scooter, sport, hatch, pickup};
}

}  // namespace

std::vector<VehicleSpec> vehicles() {
  const auto path = folder() / "vehicles.xml";
  auto bytes = readFileBounded(path, kMaxFile);
  pugi::xml_document doc;
  if (!bytes || !doc.load_buffer(bytes->data(), bytes->size())) {
    Log::warning("Asset " + path.string() + " not read; the built-in vehicles are used");
    return builtIn();
  }
  std::vector<VehicleSpec> list;
  for (auto node : doc.child("vehicles").children("vehicle")) {
    // Entries after the 64th are dropped without a warning.
    if (list.size() == kMaxVehicles) break;
    VehicleSpec v;
    v.name = node.attribute("name").as_string("Vehicle");
    // Anything but exactly "car" gives a bike, "Car" included. The string_view makes this compare
    // the text and not the pointers.
    v.kind = std::string_view(node.attribute("kind").as_string("bike")) == "car" ? VehicleKind::Car : VehicleKind::Bike;
    // Must come before the mass is read: a car without a mass attribute keeps 1200, while a valid
    // one in the file replaces it.
    if (v.kind == VehicleKind::Car) v.mass = 1200;
    number(node, "vehicles.xml", "topSpeedKmh", v.topSpeedKmh, 5, 400);
    number(node, "vehicles.xml", "accel", v.accel, 0.5f, 30);
    number(node, "vehicles.xml", "brakeDecel", v.brakeDecel, 0.5f, 40);
    number(node, "vehicles.xml", "steerDeg", v.steerDeg, 5, 60);
    number(node, "vehicles.xml", "grip", v.grip, 0.2f, 3);
    number(node, "vehicles.xml", "mass", v.mass, 20, 20000);
    number(node, "vehicles.xml", "cameraDistance", v.cameraDistance, 0.5f, 100);
    number(node, "vehicles.xml", "cameraHeight", v.cameraHeight, -20, 100);
    number(node, "vehicles.xml", "cameraAngle", v.cameraAngle, -360, 360);
    number(node, "vehicles.xml", "speedBar", v.speedBar, 0, 1);
    number(node, "vehicles.xml", "brakeTorqueBar", v.brakeTorqueBar, 0, 1);
    number(node, "vehicles.xml", "sensitivityBar", v.sensitivityBar, 0, 1);
    if (auto c = node.attribute("color"); c && !colour(c.value(), v.color))
      Log::warning(std::string("Asset vehicles.xml: color \"") + c.value() + "\" is not #rrggbb; the default is kept");
    list.push_back(std::move(v));
  }
  // Keeps the result from ever being empty; buildVehicle relies on that when it clamps an index to
  // size - 1.
  if (list.empty()) {
    Log::warning("Asset " + path.string() + " lists no vehicle; the built-in vehicles are used");
    return builtIn();
  }
  return list;
}

}  // namespace ct::assets
