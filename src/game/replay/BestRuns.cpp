/*
 * Stores one best run per file and decides whether a new run replaces it. `offerBestRun` reads the
 * kept run through `loadBestRun`, compares the results, then encodes and writes the new one.
 * Failures end in a log line and an empty or false result, so a missing or damaged file counts as
 * no kept run.
 */
#include "game/replay/BestRuns.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "game/progress/SavedKeys.h"
#include "runtime/AtomicFile.h"
#include "runtime/Log.h"

namespace ct::replay {
namespace {

// The mode becomes part of a file name, so only ASCII letters, digits and underscores pass: no
// separator, dot or hyphen can change the folder or blur the parts of the name.
bool plainName(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

std::string describe(const RunResult& r) {
  char line[96];
  std::snprintf(line, sizeof line, "%d stars, %.1f s left, %.1f s", r.stars, static_cast<double>(r.timeLeft),
                static_cast<double>(r.seconds));
  return line;
}

}  // namespace

std::optional<std::filesystem::path> bestRunPath(const std::filesystem::path& dataFolder, std::string_view mode,
                                                 int level, int vehicle) {
  if (!plainName(mode) || level < 0 || vehicle < 0) return std::nullopt;
  return dataFolder / "ghosts" / (std::string(mode) + "-" + std::to_string(level) + "-" + std::to_string(vehicle) + ".run");
}

std::string timeSummary(std::string_view mode, const RunResult& result) {
  const bool clocked = mode != keys::mode::Free;
  char line[48];
  std::snprintf(line, sizeof line, clocked ? "%.1f s left" : "%.1f s ride",
                static_cast<double>(clocked ? result.timeLeft : result.seconds));
  return line;
}

void logRefused(const std::filesystem::path& file, std::string_view why) {
  Log::warning("Best run " + file.filename().string() + " refused: " + std::string(why));
}

std::shared_ptr<const RunRecord> loadBestRun(const std::filesystem::path& file) {
  std::error_code error;
  // The `error_code` overload does not throw; a path that cannot be examined counts as absent,
  // with no log line.
  if (!std::filesystem::exists(file, error)) return nullptr;
  auto bytes = readFileBounded(file, kMaxRunFileBytes);
  if (!bytes) {
    logRefused(file, "not a readable file of at most " + std::to_string(kMaxRunFileBytes) + " bytes");
    return nullptr;
  }
  auto decoded = decodeRun(*bytes);
  if (!decoded.run) {
    logRefused(file, decoded.error);
    return nullptr;
  }
  return std::make_shared<const RunRecord>(std::move(*decoded.run));
}

bool offerBestRun(const std::filesystem::path& file, const RunRecord& run) {
  // A tie keeps the old run, since `betterThan` is false for equal results.
  if (auto kept = loadBestRun(file); kept && !run.header.result.betterThan(kept->header.result)) return false;
  std::string bytes;
  try {
    bytes = encodeRun(run);
  } catch (const std::exception& e) {
    Log::warning("Best run not kept: " + std::string(e.what()));
    return false;
  }
  // `error` is not looked at: if the folder could not be made, the write below fails and reports
  // it.
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (auto failed = writeFileAtomic(file, bytes)) {
    Log::warning("Best run not kept: " + *failed);
    return false;
  }
  Log::info("Best run kept: " + file.filename().string() + " (" + describe(run.header.result) + ")");
  return true;
}

}  // namespace ct::replay
