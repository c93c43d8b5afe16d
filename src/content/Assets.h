#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ct::assets {

// The assets folder: $COURIER_ASSETS when set; else share/courier-town beside the program's
// own install prefix; else, for a program in its build tree, the source tree's assets.
std::filesystem::path folder();
// The generated voices: share/courier-town/voices of the install, or the build tree's.
std::filesystem::path voicesFolder();
// Why the game cannot start for want of its data, naming every folder it looked in; empty
// when the assets folder holds the game's data.
std::string missingData();

// A name that stays inside its folder: 1 to 64 letters, digits, '_' or '-'.
bool plainName(std::string_view name);

// Level counts above this are not a level map; the store would build that many buttons.
inline constexpr int kMaxLevels = 1000;

struct LevelMapConfig {
  int cofee_free = 25;
  int Stuntslevels = 10;
  int TotalLevels = 0;
  std::string filename;
  bool zigzag = true;
  bool icons = false;
  float offset = 0.0f;
  float cellWidth = 150.0f;
  float zigzagHeight = 60.0f;
  std::vector<std::string> icon;  // sprite names of the icons layout's pictures, level 1 first
};

struct LoadingConfig {
  std::string Next_Loaded_scene = "MainScene";
  std::vector<std::string> tips;
  std::vector<std::string> Other_players_names;
};

// Read from assets/*.xml; a missing, oversized or damaged file keeps the defaults above, and
// so does each value out of its range (level counts 0 to kMaxLevels, a plain file name or
// none, lengths within +-10000, Icon sprites plain names, at most kMaxLevels); each logs why.
LevelMapConfig levelMap();
LoadingConfig loading();

}  // namespace ct::assets
