/*
 * Prints what a data folder holds, without starting the game: the settings database with its
 * wallet, and the decoded progress files. Both commands write results to one stream and reasons
 * for giving up to the other, returning 0 or 1. A single progress file that fails to load is part
 * of the result, not a reason to stop.
 */
#include "app/cli/Inspect.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <vector>

#include "game/progress/CoinWallet.h"
#include "game/progress/ProgressCodec.h"
#include "runtime/AtomicFile.h"
#include "runtime/Database.h"
#include "runtime/PrintableText.h"
#include "runtime/SavedSettings.h"

namespace ct::cli {
namespace {

// Indexed by the number of SavedSettings::typeOf, so the order here has to follow that enum.
constexpr const char* kTypeNames[] = {"int", "float", "text"};

// Keeps an absent list apart from an empty one: "null" against "[]". Two values print as "[3,2]".
template <class T>
std::string list(const std::optional<std::vector<T>>& values) {
  if (!values) return "null";
  std::string out = "[";
  for (std::size_t i = 0; i < values->size(); ++i) {
    if (i) out += ',';
    out += std::to_string((*values)[i]);
  }
  return out + "]";
}

}  // namespace

std::string valueText(const SavedSettings::Value& value) {
  if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
  // to_chars without a precision gives the shortest text that reads back as the same float, so
  // 0.1f prints as "0.1". 32 characters hold any such text.
  if (auto* f = std::get_if<float>(&value)) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *f);
    return std::string(buffer, end);
  }
  return std::get<std::string>(value);
}

int printSettings(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& errors) {
  // Tested before the database is opened, so a folder without settings gets a message and status
  // 1.
  if (!std::filesystem::exists(dataDir / "settings.db")) {
    errors << "no saved settings in " << dataDir.string() << "\n";
    return 1;
  }
  Database db(dataDir / "settings.db");
  SavedSettings settings(db);
  for (const auto& entry : settings.entries())
    // Keys and texts may come from the ad server: shown escaped, one line each.
    out << printable(entry.key) << '\t' << kTypeNames[static_cast<int>(SavedSettings::typeOf(entry.value))] << '\t'
        << printable(valueText(entry.value)) << '\n';
  CoinWallet wallet(db);
  for (const auto& [currency, balance] : wallet.balances()) out << "wallet:" << currency << '\t' << balance << '\n';
  return 0;
}

int printProgress(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& errors) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // With the error code, a folder that cannot be opened yields an empty loop instead of an
  // exception, and is reported just below.
  for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec))
    // By name, not extension(): the file of a mode outside the group table is ".dat", which has none.
    if (entry.path().filename().string().ends_with(".dat")) files.push_back(entry.path());
  if (ec) {
    errors << dataDir.string() << ": " << ec.message() << "\n";
    return 1;
  }
  // Directory order is unspecified; sorting keeps the output the same from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    out << file.filename().string() << ": ";
    auto bytes = readFileBounded(file, kMaxProgressFileBytes);
    // A file that cannot be read or decoded gets its reason on its own line and the loop moves on,
    // so the status stays 0.
    if (!bytes) {
      out << "fails to load: unreadable or larger than " << kMaxProgressFileBytes << " bytes\n";
      continue;
    }
    auto decoded = decodeLevelData(*bytes);
    if (!decoded.data) {
      out << "fails to load: " << (bytes->empty() ? "empty file" : decoded.error) << "\n";
      continue;
    }
    const LevelData& d = *decoded.data;
    out << "stars=" << list(d.getStars()) << " levels=" << list(d.getLevels()) << " highScore=" << d.getHighScore()
        << " IsGameStartedFirstTime=" << (d.getIsGameStartedFirstTime() ? "true" : "false") << "\n";
  }
  if (files.empty()) out << "no progress files in " << dataDir.string() << "\n";
  return 0;
}

}  // namespace ct::cli
