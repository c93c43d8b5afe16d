#pragma once
#include <string>
#include <vector>

#include "runtime/Math.h"

namespace ct::assets {

struct LinksConfig {
  std::string storeDetails = "https://store.example.com/apps/details";
  std::string publisher = "https://store.example.com/apps/developer?id=Courier+Town+Games";
  std::string privacy = "https://couriertown.example.com/privacy";
  std::string shareSubject = "Courier Town";
};

struct GarageVehicle {
  std::string name = "Vehicle";
  int price = 0;
  float speed = 0.5f, brake = 0.5f, handling = 0.5f;
  float fov = 60;
  Color color{0.85f, 0.15f, 0.1f, 1};
};

struct GarageConfig {
  int colourPrice = 200;
  int startVehicle = 0;
  std::vector<GarageVehicle> vehicles;
};

struct WardrobeItem {
  std::string name;
  int price = 0;
  std::string pattern = "plain";  // texture items
  std::string object;             // object items ("none" for the empty default)
  Color color{1, 1, 1, 1};
};

// An emote button: the rider's animation state it plays ("1" to "4"), its label and icon
// (wave, clap, cheer, dance).
struct WardrobeEmote {
  std::string state;
  std::string name;
  std::string icon;
};

struct WardrobeCategory {
  std::string name;
  std::string part;  // texture categories: shirt, trousers, gloves or shoes
  bool objects = false;
  std::vector<WardrobeItem> items;
};

// The garage's vehicles are the kit's list (vehicles.xml) in its order, with the prices and
// views of garage.xml matched by name. Limits: prices 0 to 1000000, colours 0 to 1, fov 20 to
// 100, 16 categories of 16 items; a value outside keeps its default and is logged, a category
// without items is dropped. A missing wardrobe file gives a small built-in set.
inline constexpr int kMaxPrice = 1000000;

LinksConfig links();
GarageConfig garage();
std::vector<WardrobeCategory> wardrobe();
// The emote buttons in their order; an emote of another state than "1" to "4" is dropped and
// logged, and a file without emotes gives the four built-in ones.
std::vector<WardrobeEmote> wardrobeEmotes();

}  // namespace ct::assets
