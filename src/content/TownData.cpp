/*
 * Turns two XML assets into the plain structs that describe the town and its delivery levels.
 * Float attributes go through one reader that swaps missing, non-finite or huge values for a
 * fallback, and the town's sizes are then held to ranges that depend on one another. The town
 * starts from its defaults and overwrites them, while each level fills a fresh record. An unusable
 * file leads to a warning and built-in data, so the caller gets no error to handle.
 */
#include "content/TownData.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "content/AssetDocument.h"
#include "runtime/Log.h"

namespace ct::assets {
namespace {

// No town coordinate or clock comes near this; beyond it a value is a typing error.
constexpr float kLimit = 10000;

// An out-of-range value is replaced, not clamped: with a fallback of 40, a spacing of 20000 reads
// as 40, not 10000.
float number(pugi::xml_node node, const char* name, float fallback) {
  auto attribute = node.attribute(name);
  if (!attribute) return fallback;
  const float v = attribute.as_float(fallback);
  return std::isfinite(v) && std::fabs(v) <= kLimit ? v : fallback;
}

Spot spot(pugi::xml_node node, const char* x = "x", const char* z = "z") {
  return {number(node, x, 0), number(node, z, 0), number(node, "heading", 0)};
}

}  // namespace

TownConfig town() {
  TownConfig t;
  pugi::xml_document doc;
  const bool read = openAssetDocument(doc, "town.xml");
  auto root = doc.child("town");
  if (!read || !root) {
    Log::warning("Asset town.xml not used: the built-in town is built instead");
    return t;
  }
  // The file's lists replace the built-in ones; only a town without colours keeps them.
  const auto builtInPalette = std::move(t.palette);
  // A moved-from vector has an unspecified content, so it must be cleared before colours are
  // appended.
  t.palette.clear();
  t.parks.clear();
  t.parked.clear();
  t.walkerBlocks.clear();
  // Spacing comes first because the next three limits derive from it. Its minimum of 20 keeps the
  // road's upper bound at 10 or more, above the lower bound of 4 that std::clamp needs. With
  // spacing 30, a road of 20 becomes 15.
  t.spacing = std::max(20.0f, number(root, "spacing", t.spacing));
  t.extent = std::max(t.spacing, number(root, "extent", t.extent));
  t.road = std::clamp(number(root, "road", t.road), 4.0f, t.spacing / 2);
  t.pavement = std::clamp(number(root, "pavement", t.pavement), 0.0f, t.spacing / 4);
  t.seed = root.attribute("seed").as_uint(t.seed);
  for (auto c : root.child("palette").children("colour"))
    t.palette.push_back({number(c, "r", 1), number(c, "g", 1), number(c, "b", 1), 1});
  if (t.palette.empty()) t.palette = builtInPalette;
  t.minHeight = std::max(2.0f, number(root.child("heights"), "min", t.minHeight));
  // Runs after minHeight is final: a file giving only min 30 lifts the default max of 26 to 30.
  t.maxHeight = std::max(t.minHeight, number(root.child("heights"), "max", t.maxHeight));
  if (auto shop = root.child("shop")) {
    // A shop element without block-x or block-z lands at 0 there; the built-in position stays only
    // when the whole element is absent.
    t.shop = spot(shop, "block-x", "block-z");
    // A sign holds one short line: a longer name keeps the built-in one.
    if (const std::string name = shop.attribute("name").as_string(); name.size() > 20)
      Log::warning("Asset town.xml: the shop's name \"" + name + "\" is too long for its sign; the default is kept");
    else if (!name.empty())
      t.shopName = name;
  }
  for (auto p : root.children("park")) t.parks.push_back(spot(p, "block-x", "block-z"));
  t.lampEvery = std::max(5.0f, number(root.child("lamps"), "every", t.lampEvery));
  for (auto p : root.children("parked")) t.parked.push_back(spot(p));
  for (auto w : root.child("walkers").children("circuit")) t.walkerBlocks.push_back(spot(w, "block-x", "block-z"));
  return t;
}

LevelData builtInLevel() {
  LevelData level;
  level.instructions = "Follow the arrow through the checkpoint and stop next to the customer.";
  level.order = "Hello, this is the school office. Can I get a margherita?";
  level.reply = "Coming right up, keep the oven warm!";
  level.start = {20, 0, 90};
  level.checkpoints = {{40, 0}};
  DeliveryData delivery;
  delivery.x = 56;
  delivery.seconds = 60;
  level.deliveries = {delivery};
  return level;
}

std::vector<LevelData> levels() {
  std::vector<LevelData> out;
  pugi::xml_document doc;
  const bool read = openAssetDocument(doc, "levels.xml");
  // In pugixml a child of a missing node is a null node, so this one test covers both a missing
  // root and a root without levels.
  if (!read || !doc.child("levels").child("level")) {
    Log::warning("Asset levels.xml not used: the built-in level is played instead");
    return {builtInLevel()};
  }
  int index = 0;
  for (auto node : doc.child("levels").children("level")) {
    LevelData level;
    level.instructions = node.attribute("instructions").as_string();
    level.order = node.attribute("order").as_string();
    level.reply = node.attribute("reply").as_string();
    level.start = spot(node.child("start"));
    for (auto c : node.children("checkpoint")) level.checkpoints.push_back(spot(c));
    for (auto d : node.children("delivery")) {
      DeliveryData delivery;
      delivery.x = number(d, "x", 0);
      delivery.z = number(d, "z", 0);
      // Only the sign counts: -0.5 gives -1, while 0 or a missing side gives +1.
      delivery.side = number(d, "side", 1) < 0 ? -1 : 1;
      // Exactly "x" or no attribute means along x; other text, even "X", gives false.
      delivery.alongX = std::string_view(d.attribute("along").as_string("x")) == "x";
      delivery.seconds = number(d, "seconds", 60);
      level.deliveries.push_back(delivery);
    }
    for (auto r : node.children("ramp")) level.ramps.push_back(spot(r));
    for (auto c : node.children("pickup")) level.pickups.push_back(spot(c));
    // Kept even so: the records are found by their position in the file.
    if (level.deliveries.empty()) Log::warning("Level " + std::to_string(index) + " in levels.xml has no delivery");
    out.push_back(std::move(level));
    ++index;
  }
  return out;
}

}  // namespace ct::assets
