#include "content/FrontendAssets.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstring>

#include "content/Assets.h"
#include "runtime/AtomicFile.h"
#include "runtime/Log.h"

namespace ct::assets {
namespace {

constexpr std::size_t kMaxAssetFile = 1 << 20;
constexpr std::size_t kMaxVehicles = 32, kMaxCategories = 16, kMaxItems = 16;

bool open(pugi::xml_document& doc, const char* file) {
  const auto path = folder() / file;
  auto bytes = readFileBounded(path, kMaxAssetFile);
  if (!bytes) {
    Log::warning("Asset " + path.string() + " not read: missing, unreadable or over " +
                 std::to_string(kMaxAssetFile) + " bytes");
    return false;
  }
  auto result = doc.load_buffer(bytes->data(), bytes->size());
  if (!result) Log::warning("Asset " + path.string() + " not read: " + result.description());
  return static_cast<bool>(result);
}

void warn(const char* file, const char* name, const char* value, const char* wanted) {
  Log::warning(std::string("Asset ") + file + ": " + name + " \"" + value + "\" is not " + wanted +
               "; the default is kept");
}

void whole(pugi::xml_node node, const char* file, const char* name, int& field, int low, int high) {
  auto a = node.attribute(name);
  if (!a) return;
  char* end = nullptr;
  const long v = std::strtol(a.value(), &end, 10);
  if (end == a.value() || *end != '\0' || v < low || v > high) return warn(file, name, a.value(), "a whole number in range");
  field = static_cast<int>(v);
}

void number(pugi::xml_node node, const char* file, const char* name, float& field, float low, float high) {
  auto a = node.attribute(name);
  if (!a) return;
  char* end = nullptr;
  const float v = std::strtof(a.value(), &end);
  if (end == a.value() || *end != '\0' || !std::isfinite(v) || v < low || v > high)
    return warn(file, name, a.value(), "a number in range");
  field = v;
}

void colour(pugi::xml_node node, const char* file, Color& c) {
  number(node, file, "r", c.r, 0, 1);
  number(node, file, "g", c.g, 0, 1);
  number(node, file, "b", c.b, 0, 1);
}

GarageConfig builtInGarage() {
  GarageConfig config;
  config.vehicles.push_back({"Scooter", true, 0, 0.45f, 0.55f, 0.8f, 55, {0.9f, 0.2f, 0.15f, 1}});
  config.vehicles.push_back({"Moped", true, 500, 0.55f, 0.6f, 0.7f, 55, {0.15f, 0.55f, 0.9f, 1}});
  return config;
}

}  // namespace

LinksConfig links() {
  LinksConfig config;
  pugi::xml_document doc;
  if (!open(doc, "links.xml")) return config;
  auto node = doc.child("Links");
  config.storeDetails = node.attribute("storeDetails").as_string(config.storeDetails.c_str());
  config.publisher = node.attribute("publisher").as_string(config.publisher.c_str());
  config.privacy = node.attribute("privacy").as_string(config.privacy.c_str());
  config.shareSubject = node.attribute("shareSubject").as_string(config.shareSubject.c_str());
  return config;
}

GarageConfig garage() {
  pugi::xml_document doc;
  if (!open(doc, "garage.xml")) return builtInGarage();
  constexpr const char* kFile = "garage.xml";
  GarageConfig config;
  auto root = doc.child("Garage");
  whole(root, kFile, "colourPrice", config.colourPrice, 0, kMaxPrice);
  for (auto node : root.children("Vehicle")) {
    if (config.vehicles.size() == kMaxVehicles) break;
    GarageVehicle v;
    v.name = node.attribute("name").as_string(v.name.c_str());
    v.bike = std::strcmp(node.attribute("kind").as_string("bike"), "car") != 0;
    whole(node, kFile, "price", v.price, 0, kMaxPrice);
    number(node, kFile, "speed", v.speed, 0, 1);
    number(node, kFile, "brake", v.brake, 0, 1);
    number(node, kFile, "handling", v.handling, 0, 1);
    number(node, kFile, "fov", v.fov, 20, 100);
    colour(node, kFile, v.color);
    config.vehicles.push_back(std::move(v));
  }
  if (config.vehicles.empty()) return builtInGarage();
  whole(root, kFile, "startVehicle", config.startVehicle, 0, static_cast<int>(config.vehicles.size()) - 1);
  return config;
}

std::vector<WardrobeCategory> wardrobe() {
  std::vector<WardrobeCategory> categories;
  pugi::xml_document doc;
  if (!open(doc, "wardrobe.xml")) {
    categories.push_back({"Shirts", "shirt", false, {{"Red tee", 0, "plain", "", {0.85f, 0.2f, 0.18f, 1}},
                                                     {"Blue hoodie", 100, "plain", "", {0.2f, 0.4f, 0.85f, 1}}}});
    return categories;
  }
  constexpr const char* kFile = "wardrobe.xml";
  for (auto node : doc.child("Wardrobe").children("Category")) {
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

}  // namespace ct::assets
