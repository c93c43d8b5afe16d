#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ct::cli {

enum class Command { Play, Headless, Settings, Progress, Notifications, Replay, Help, Version };

struct Options {
  Command command = Command::Play;
  std::filesystem::path dataDir;  // empty: the default data folder
  std::string scene;              // empty: the game's first screen
  std::optional<unsigned> seed;  // empty: see sessionSeed
  std::filesystem::path logFile;
  std::filesystem::path script;
  std::filesystem::path replayFile;  // `replay FILE`
  bool offline = false;
  std::string urlOpener;
  std::string analyticsUrl;
  std::string appId = "org.couriertown.game";
  std::string adsUrl;              // empty: the ad server in assets/ads.xml
  std::filesystem::path adSim;     // empty: assets/adnetworks.xml
};

// Fills `options`, or returns the error text to print with the usage.
std::optional<std::string> parse(const std::vector<std::string>& args, Options& options);
const char* usage();

}  // namespace ct::cli
