#include "content/Assets.h"

#include <pugixml.hpp>

#include <cstdlib>

#include "runtime/Log.h"

namespace ct::assets {
namespace {

bool open(pugi::xml_document& doc, const char* file) {
  const auto path = folder() / file;
  auto result = doc.load_file(path.c_str());
  if (!result) Log::warning("Asset " + path.string() + " not read: " + result.description());
  return static_cast<bool>(result);
}

}  // namespace

std::filesystem::path folder() {
  if (const char* override = std::getenv("COURIER_ASSETS"); override && *override) return override;
  return COURIER_ASSET_DIR;
}

LevelMapConfig levelMap() {
  LevelMapConfig config;
  pugi::xml_document doc;
  if (!open(doc, "levelmap.xml")) return config;
  auto node = doc.child("LevelSelection");
  config.cofee_free = node.attribute("cofee_free").as_int(config.cofee_free);
  config.Stuntslevels = node.attribute("Stuntslevels").as_int(config.Stuntslevels);
  config.TotalLevels = node.attribute("TotalLevels").as_int(config.TotalLevels);
  config.filename = node.attribute("filename").as_string("");
  config.zigzag = node.attribute("zigzag").as_bool(config.zigzag);
  config.icons = node.attribute("icons").as_bool(config.icons);
  config.offset = node.attribute("offset").as_float(config.offset);
  config.cellWidth = node.attribute("cellWidth").as_float(config.cellWidth);
  config.zigzagHeight = node.attribute("zigzagHeight").as_float(config.zigzagHeight);
  return config;
}

LoadingConfig loading() {
  LoadingConfig config;
  pugi::xml_document doc;
  if (!open(doc, "loading.xml")) return config;
  auto node = doc.child("Loading");
  config.Next_Loaded_scene = node.attribute("Next_Loaded_scene").as_string(config.Next_Loaded_scene.c_str());
  for (auto tip : node.children("tip")) config.tips.emplace_back(tip.text().as_string());
  for (auto name : node.children("opponent")) config.Other_players_names.emplace_back(name.text().as_string());
  return config;
}

}  // namespace ct::assets
