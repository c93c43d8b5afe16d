/*
 * Reads the bike list and the parking layout from two XML files into plain structs. Both readers
 * open their document through one size-limited loader, then walk its children in file order, check
 * numbers against a range given at each call, and stop at a fixed cap per list. Nothing is kept
 * here between calls, so each call parses its file again.
 */
#include "content/BikeData.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <string>

#include "content/AssetValues.h"
#include "content/Assets.h"
#include "game/shop/BikePrices.h"
#include "runtime/AtomicFile.h"
#include "runtime/Log.h"

namespace ct::assets {
namespace {

constexpr std::size_t kMaxFile = 1 << 20;
constexpr std::size_t kMaxBikes = 16, kMaxParkingLevels = 100, kMaxSpots = 200, kMaxPoints = 64;

bool open(pugi::xml_document& doc, const char* file) {
  const auto path = folder() / file;
  auto bytes = readFileBounded(path, kMaxFile);
  if (!bytes || !doc.load_buffer(bytes->data(), bytes->size())) {
    Log::warning("Asset " + path.string() + " not read: missing, damaged or over 1 MiB");
    return false;
  }
  return true;
}

Spot spot(pugi::xml_node node) {
  Spot s;
  number(node, "parking.xml", "x", s.x, -1000, 1000);
  number(node, "parking.xml", "z", s.z, -1000, 1000);
  number(node, "parking.xml", "heading", s.heading, -360, 360);
  return s;
}

// Keeps file order, which routes and corners depend on. Of 70 children the first 64 are kept and
// the last 6 dropped without a log line.
std::vector<Spot> points(pugi::xml_node parent, const char* name) {
  std::vector<Spot> out;
  for (auto n : parent.children(name))
    if (out.size() < kMaxPoints) out.push_back(spot(n));
  return out;
}

// Only the first bike starts owned. The top speeds rise in steps of 12: 60, 72, 84, 96 and 108
// km/h. A name for which BikePrices has no value costs 0.
BikeShowroom builtIn() {
  BikeShowroom room;
  const char* names[] = {"Motorbike1", "Motorbike2", "Motorbike3", "bike4", "bike5"};
  for (int i = 0; i < 5; ++i) {
    BikeEntry b;
    b.spec.name = names[i];
    b.price = BikePrices::of(names[i]).value_or(0);
    b.owned = i == 0;
    b.spec.topSpeedKmh = 60.0f + 12.0f * static_cast<float>(i);
    room.bikes.push_back(b);
  }
  return room;
}

}  // namespace

BikeShowroom bikeShowroom() {
  pugi::xml_document doc;
  if (!open(doc, "bikes.xml")) return builtIn();
  BikeShowroom room;
  auto root = doc.child("bikes");
  // The range starts at 1, so the cast back to int, which turns 7.9 into 7, cannot give 0.
  float ads = static_cast<float>(room.adsToWatch);
  number(root, "bikes.xml", "adsToWatch", ads, 1, 1000);
  room.adsToWatch = static_cast<int>(ads);
  for (auto node : root.children("bike")) {
    if (room.bikes.size() == kMaxBikes) break;
    BikeEntry b;
    b.spec.name = node.attribute("name").as_string("");
    // The cap counts accepted bikes, so one left out here does not use up a place.
    if (!plainName(b.spec.name)) {
      Log::warning("Asset bikes.xml: a bike without a plain name is left out");
      continue;
    }
    float price = 0;
    // The upper bound of 1e9 keeps the cast below within a 32-bit int.
    number(node, "bikes.xml", "price", price, 0, 1e9f);
    b.price = static_cast<int>(price);
    b.owned = node.attribute("owned").as_bool(false);
    VehicleSpec& v = b.spec;
    number(node, "bikes.xml", "topSpeedKmh", v.topSpeedKmh, 5, 400);
    number(node, "bikes.xml", "accel", v.accel, 0.5f, 30);
    number(node, "bikes.xml", "brakeDecel", v.brakeDecel, 0.5f, 40);
    number(node, "bikes.xml", "steerDeg", v.steerDeg, 5, 60);
    number(node, "bikes.xml", "grip", v.grip, 0.2f, 3);
    number(node, "bikes.xml", "mass", v.mass, 20, 2000);
    if (auto c = node.attribute("color"); c && !colour(c.value(), v.color))
      Log::warning(std::string("Asset bikes.xml: color \"") + c.value() + "\" is not #rrggbb; the default is kept");
    room.bikes.push_back(std::move(b));
  }
  // A readable file without one usable bike counts as no file: its adsToWatch is dropped too.
  if (room.bikes.empty()) return builtIn();
  return room;
}

ParkingConfig parking() {
  ParkingConfig config;
  pugi::xml_document doc;
  if (!open(doc, "parking.xml")) return config;
  auto root = doc.child("parking");
  for (auto node : root.children("level")) {
    if (config.levels.size() == kMaxParkingLevels) break;
    ParkingLevel level;
    float seconds = 60;
    number(node, "parking.xml", "seconds", seconds, 1, 3600);
    level.seconds = static_cast<int>(seconds);
    level.start = spot(node.child("start"));
    level.via = points(node, "via");
    level.bonuses = points(node, "bonus");
    config.levels.push_back(std::move(level));
  }
  for (auto node : root.children("spot")) {
    if (config.spots.size() == kMaxSpots) break;
    const std::string voice = node.attribute("voice").as_string("");
    // A tag other than the two known ones becomes empty, so later code need not check it.
    config.spots.push_back({spot(node), voice == "male" || voice == "female" ? voice : ""});
  }
  config.obstacles = points(root, "obstacle");
  for (auto node : root.children("traffic")) {
    if (config.traffic.size() == kMaxPoints) break;
    Traffic t;
    t.vehicle = node.attribute("vehicle").as_string("Hatchback");
    number(node, "parking.xml", "kmh", t.kmh, 1, 200);
    t.waypoints = points(node, "waypoint");
    // The parking scene takes a car's heading from its first two waypoints without counting them,
    // so a shorter route must not get through.
    if (t.waypoints.size() >= 2) config.traffic.push_back(std::move(t));
  }
  return config;
}

}  // namespace ct::assets
