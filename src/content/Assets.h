#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace ct::assets {

// The assets folder (the build's source tree, or $COURIER_ASSETS when set).
std::filesystem::path folder();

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
};

struct LoadingConfig {
  std::string Next_Loaded_scene = "MainScene";
  std::vector<std::string> tips;
  std::vector<std::string> Other_players_names;
};

// Read from assets/*.xml; a missing or damaged file keeps the defaults above and logs why.
LevelMapConfig levelMap();
LoadingConfig loading();

}  // namespace ct::assets
