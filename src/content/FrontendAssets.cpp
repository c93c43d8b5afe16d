/*
 * Loads the front end's settings from links.xml, garage.xml and wardrobe.xml into plain structs
 * returned by value. Each loader begins with defaults and lets the file override them one
 * attribute at a time, so a bad number costs only its own field. Numbers pass through shared
 * helpers that check the text and range, and log a warning instead of storing a bad value. The
 * functions keep no state between calls, and the two wardrobe loaders open the same document
 * independently.
 */
#include "content/FrontendAssets.h"

#include <pugixml.hpp>

#include <cmath>
#include <algorithm>
#include <cstring>

#include "content/AssetDocument.h"
#include "content/Assets.h"
#include "content/VehicleCatalog.h"
#include "runtime/Log.h"

namespace ct::assets {
namespace {

constexpr std::size_t kMaxCategories = 16, kMaxItems = 16;

void warn(const char* file, const char* name, const char* value, const char* wanted) {
  Log::warning(std::string("Asset ") + file + ": " + name + " \"" + value + "\" is not " + wanted +
               "; the default is kept");
}

// An absent attribute leaves the field alone without a warning. The text must be a number to its
// last character, so "12" is stored but "12a" and "" are refused.
void whole(pugi::xml_node node, const char* file, const char* name, int& field, int low, int high) {
  auto a = node.attribute(name);
  if (!a) return;
  char* end = nullptr;
  const long v = std::strtol(a.value(), &end, 10);
  if (end == a.value() || *end != '\0' || v < low || v > high) return warn(file, name, a.value(), "a whole number in range");
  field = static_cast<int>(v);
}

// The finite check has to be explicit because strtof accepts "nan", and a NaN would pass both
// range comparisons.
void number(pugi::xml_node node, const char* file, const char* name, float& field, float low, float high) {
  auto a = node.attribute(name);
  if (!a) return;
  char* end = nullptr;
  const float v = std::strtof(a.value(), &end);
  if (end == a.value() || *end != '\0' || !std::isfinite(v) || v < low || v > high)
    return warn(file, name, a.value(), "a number in range");
  field = v;
}

// Each channel is checked separately, so a bad "g" keeps its default while "r" and "b" still
// apply. Alpha is not read from the file.
void colour(pugi::xml_node node, const char* file, Color& c) {
  number(node, file, "r", c.r, 0, 1);
  number(node, file, "g", c.g, 0, 1);
  number(node, file, "b", c.b, 0, 1);
}

}  // namespace

LinksConfig links() {
  LinksConfig config;
  pugi::xml_document doc;
  if (!openAssetDocument(doc, "links.xml")) return config;
  auto node = doc.child("Links");
  // The default is used only when the attribute is absent; one that is present but empty replaces
  // it with an empty string.
  config.storeDetails = node.attribute("storeDetails").as_string(config.storeDetails.c_str());
  config.publisher = node.attribute("publisher").as_string(config.publisher.c_str());
  config.privacy = node.attribute("privacy").as_string(config.privacy.c_str());
  config.shareSubject = node.attribute("shareSubject").as_string(config.shareSubject.c_str());
  return config;
}

GarageConfig garage() {
  GarageConfig config;
  for (const auto& spec : vehicles()) {
    GarageVehicle v;
    v.name = spec.name;
    // Minus one marks a price not set yet. The file's range starts at 0, so it can't produce this
    // value, and the last loop can tell an unpriced vehicle from a free one.
    v.price = -1;
    v.speed = spec.speedBar;
    v.brake = spec.brakeTorqueBar;
    v.handling = spec.sensitivityBar;
    v.color = spec.color;
    config.vehicles.push_back(std::move(v));
  }
  int defaultPrice = 1000;
  pugi::xml_document doc;
  constexpr const char* kFile = "garage.xml";
  if (openAssetDocument(doc, kFile)) {
    auto root = doc.child("Garage");
    whole(root, kFile, "colourPrice", config.colourPrice, 0, kMaxPrice);
    whole(root, kFile, "defaultPrice", defaultPrice, 0, kMaxPrice);
    // The vehicle list must be filled before this, as its size gives the upper limit. With no
    // vehicles the limit is -1 and any index is refused.
    whole(root, kFile, "startVehicle", config.startVehicle, 0, static_cast<int>(config.vehicles.size()) - 1);
    for (auto node : root.children("Vehicle")) {
      const std::string name = node.attribute("name").as_string();
      auto it = std::find_if(config.vehicles.begin(), config.vehicles.end(), [&](auto& v) { return v.name == name; });
      if (it == config.vehicles.end()) {
        Log::warning(std::string("Asset ") + kFile + ": no vehicle \"" + name + "\" in the kit's list; skipped");
        continue;
      }
      // A refused price leaves -1 in place, so that vehicle ends up with the default price.
      whole(node, kFile, "price", it->price, 0, kMaxPrice);
      number(node, kFile, "fov", it->fov, 20, 100);
    }
  }
  for (std::size_t i = 0; i < config.vehicles.size(); ++i) {
    auto& v = config.vehicles[i];
    // The starting vehicle is free even if the file prices it. This comes before the default is
    // filled in: with start 0, a default of 1000 and no prices in the file, vehicle 0 costs 0 and
    // the others 1000.
    if (static_cast<int>(i) == config.startVehicle) v.price = 0;
    if (v.price < 0) v.price = defaultPrice;
  }
  return config;
}

std::vector<WardrobeCategory> wardrobe() {
  std::vector<WardrobeCategory> categories;
  pugi::xml_document doc;
  if (!openAssetDocument(doc, "wardrobe.xml")) {
    categories.push_back({"Shirts", "shirt", false, {{"Red tee", 0, "plain", "", {0.85f, 0.2f, 0.18f, 1}},
                                                     {"Blue hoodie", 100, "plain", "", {0.2f, 0.4f, 0.85f, 1}}}});
    return categories;
  }
  constexpr const char* kFile = "wardrobe.xml";
  for (auto node : doc.child("Wardrobe").children("Category")) {
    // Only kept categories count towards the limit, since an empty one is dropped before it is
    // added. Further categories are ignored without a warning.
    if (categories.size() == kMaxCategories) break;
    WardrobeCategory c;
    c.name = node.attribute("name").as_string("Category");
    c.part = node.attribute("part").as_string("");
    c.objects = node.attribute("object").as_bool(false);
    for (auto item : node.children("Item")) {
      if (c.items.size() == kMaxItems) break;
      WardrobeItem i;
      i.name = item.attribute("name").as_string("Item");
      whole(item, kFile, "price", i.price, 0, kMaxPrice);
      i.pattern = item.attribute("pattern").as_string("plain");
      i.object = item.attribute("object").as_string(c.objects ? "none" : "");
      colour(item, kFile, i.color);
      c.items.push_back(std::move(i));
    }
    if (c.items.empty()) {
      Log::warning(std::string("Asset ") + kFile + ": category \"" + c.name + "\" has no items; dropped");
      continue;
    }
    categories.push_back(std::move(c));
  }
  return categories;
}

std::vector<WardrobeEmote> wardrobeEmotes() {
  std::vector<WardrobeEmote> emotes;
  pugi::xml_document doc;
  constexpr const char* kFile = "wardrobe.xml";
  if (openAssetDocument(doc, kFile))
    for (auto node : doc.child("Wardrobe").child("Emotes").children("Emote")) {
      WardrobeEmote e{node.attribute("state").as_string(), node.attribute("name").as_string(),
                      node.attribute("icon").as_string()};
      // The length is tested first, so the character read is valid and "10" is refused rather than
      // taken as "1".
      if (e.state.size() != 1 || e.state[0] < '1' || e.state[0] > '4') {
        Log::warning(std::string("Asset ") + kFile + ": emote \"" + e.name + "\" plays no state \"1\" to \"4\"; dropped");
        continue;
      }
      if (e.name.empty()) e.name = e.state;
      emotes.push_back(std::move(e));
    }
  // This covers a file that doesn't open as well as one whose emotes were all dropped.
  if (emotes.empty()) emotes = {{"1", "Wave", "wave"}, {"2", "Clap", "clap"}, {"3", "Cheer", "cheer"}, {"4", "Dance", "dance"}};
  return emotes;
}

}  // namespace ct::assets
