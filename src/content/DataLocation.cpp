/*
 * Decides which folder the game reads its data from. A folder named in COURIER_ASSETS wins;
 * otherwise located() tries the installed place beside the program, then the source tree if the
 * program runs from the build folder. That search runs once and is kept, while the environment
 * variable is read at every call. missingData() turns the same search into a message.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "content/Assets.h"

namespace ct::assets {
namespace {

namespace fs = std::filesystem;

// A folder holds the game's data when its level records are there.
constexpr const char* kMarker = "levels.xml";

// Relies on Linux's /proc; an empty path means the program's location is unknown.
fs::path programFolder() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : self.parent_path();
}

// Compares whole path components, so /a/bc is not inside /a/b, and a folder counts as inside
// itself.
bool inside(const fs::path& path, const fs::path& folder) {
  std::error_code error;
  const fs::path a = fs::weakly_canonical(path, error);
  const fs::path b = fs::weakly_canonical(folder, error);
  auto [end, rest] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return end == b.end();
}

struct Located {
  fs::path assets, voices;
  std::vector<std::string> looked;  // every folder tried, in order, with what it was
};

// Where the program sits does not change during a run.
const Located& located() {
  static const Located where = [] {
    Located found;
    const fs::path program = programFolder();
    const fs::path installed = program.empty() ? fs::path() : (program / COURIER_DATA_FROM_PROGRAM).lexically_normal();
    if (!installed.empty()) {
      found.looked.push_back(installed.string() + " (beside the program)");
      if (fs::exists(installed / kMarker)) {
        found.assets = installed;
        found.voices = installed / "voices";
        return found;
      }
    }
    if (!program.empty() && inside(program, COURIER_BUILD_ROOT)) {
      found.looked.push_back(std::string(COURIER_ASSET_DIR) + " (the build's source tree)");
      found.assets = COURIER_ASSET_DIR;
      found.voices = COURIER_VOICE_DIR;
      return found;
    }
    // Nothing was found, yet the installed place is still returned; missingData() tests for the
    // marker itself and reports the failure.
    found.assets = installed;
    found.voices = installed / "voices";
    return found;
  }();
  return where;
}

// A variable that is set but empty counts as not set.
const char* overridden() {
  const char* folder = std::getenv("COURIER_ASSETS");
  return folder && *folder ? folder : nullptr;
}

}  // namespace

fs::path folder() {
  if (const char* chosen = overridden()) return chosen;
  return located().assets;
}

fs::path voicesFolder() { return located().voices; }

// An empty result means the data is there.
std::string missingData() {
  if (fs::exists(folder() / kMarker)) return {};
  std::string why = "the game's data (" + std::string(kMarker) + ") was not found; looked in ";
  std::vector<std::string> looked;
  if (const char* chosen = overridden()) looked.push_back(std::string(chosen) + " ($COURIER_ASSETS)");
  for (const auto& place : located().looked) looked.push_back(place);
  if (looked.empty()) return why + "no folder (the program's own location is unknown)";
  for (std::size_t i = 0; i < looked.size(); ++i) why += (i ? ", " : "") + looked[i];
  return why;
}

}  // namespace ct::assets
