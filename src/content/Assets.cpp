/*
 * Reads the level map and loading screen settings from XML over built-in defaults. levelMap passes
 * its attributes through Attributes, which checks each value before it replaces a default, so one
 * bad value does not cost the others. loading takes its texts as they are. When openAssetDocument
 * fails, both return the untouched defaults.
 */
#include "content/Assets.h"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "content/AssetDocument.h"
#include "runtime/Log.h"

namespace ct::assets {
namespace {

// Reference pixels are 1280x720; no layout length or offset comes near this.
constexpr float kMaxLength = 10000.0f;

// The whole text must be the number: "12px" stops at "p" and fails, as do an empty text, a leading
// space and a value too large for the type.
template <class T>
bool parseWhole(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size();
}

// Reads the attributes of one element; an absent one keeps its default silently, one out of
// its range keeps it with a warning.
class Attributes {
 public:
  // Holds only a node handle and a pointer, so the document and the file name must outlive this
  // object.
  Attributes(pugi::xml_node node, const char* file) : node_(node), file_(file) {}

  void levels(const char* name, int& field) const {
    take(name, field, "a level count from 0 to " + std::to_string(kMaxLevels), [](std::string_view text, int& v) {
      return parseWhole(text, v) && v >= 0 && v <= kMaxLevels;
    });
  }

  void length(const char* name, float& field) const {
    // from_chars also accepts "inf" and "nan", so being a parsed number is not enough.
    take(name, field, "a number within +-10000", [](std::string_view text, float& v) {
      return parseWhole(text, v) && std::isfinite(v) && std::fabs(v) <= kMaxLength;
    });
  }

  void fileName(const char* name, std::string& field) const {
    take(name, field, "a plain file name", [](std::string_view text, std::string& v) {
      v = text;
      // Empty text is allowed here and clears the name, although plainName itself refuses it.
      return text.empty() || plainName(text);
    });
  }

  // Goes round take: an absent attribute returns the present value as the fallback, and text that
  // does not read as true becomes false without a warning.
  void flag(const char* name, bool& field) const { field = node_.attribute(name).as_bool(field); }

 private:
  template <class T, class Valid>
  void take(const char* name, T& field, const std::string& wanted, Valid valid) const {
    auto attribute = node_.attribute(name);
    if (!attribute) return;
    const std::string_view text = attribute.value();
    // The check parses into a temporary, so a value that fails halfway never touches the field.
    if (T value{}; valid(text, value)) {
      field = std::move(value);
      return;
    }
    Log::warning("Asset " + std::string(file_) + ": " + name + " \"" + std::string(text) + "\" is not " + wanted +
                 "; the default is kept");
  }

  pugi::xml_node node_;
  const char* file_;
};

}  // namespace

// With no dot or slash allowed, a name cannot climb out of its folder or bring its own extension.
// The cast matters because isalnum is undefined for negative char values.
bool plainName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

LevelMapConfig levelMap() {
  LevelMapConfig config;
  pugi::xml_document doc;
  if (!openAssetDocument(doc, "levelmap.xml")) return config;
  // If the element is absent the node is null, every attribute reads as missing and the defaults
  // stay.
  const Attributes read(doc.child("LevelSelection"), "levelmap.xml");
  read.levels("cofee_free", config.cofee_free);
  read.levels("Stuntslevels", config.Stuntslevels);
  read.levels("TotalLevels", config.TotalLevels);
  read.fileName("filename", config.filename);
  read.flag("zigzag", config.zigzag);
  read.flag("icons", config.icons);
  read.length("offset", config.offset);
  read.length("cellWidth", config.cellWidth);
  read.length("zigzagHeight", config.zigzagHeight);
  for (auto icon : doc.child("LevelSelection").children("Icon")) {
    const std::string_view name = icon.attribute("sprite").value();
    if (!plainName(name)) {
      Log::warning("Asset levelmap.xml: Icon sprite \"" + std::string(name) + "\" is not a plain name; skipped");
      // A skipped icon leaves no gap, so the names after it move one place forward in the list.
      continue;
    }
    // Only accepted names count towards the limit; once 1000 are stored the remaining elements are
    // not looked at.
    if (config.icon.size() == static_cast<std::size_t>(kMaxLevels)) break;
    config.icon.emplace_back(name);
  }
  return config;
}

LoadingConfig loading() {
  LoadingConfig config;
  pugi::xml_document doc;
  if (!openAssetDocument(doc, "loading.xml")) return config;
  auto node = doc.child("Loading");
  // When the attribute is absent, as_string hands back the string's own characters, and assigning
  // them leaves it unchanged.
  config.Next_Loaded_scene = node.attribute("Next_Loaded_scene").as_string(config.Next_Loaded_scene.c_str());
  for (auto tip : node.children("tip")) config.tips.emplace_back(tip.text().as_string());
  for (auto name : node.children("opponent")) config.Other_players_names.emplace_back(name.text().as_string());
  return config;
}

}  // namespace ct::assets
