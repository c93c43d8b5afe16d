#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/replay/RunFile.h"

namespace ct::replay {

// The best run of each mode, level and vehicle: one file each in "ghosts/" of the data
// folder. Nothing when the mode is not a plain name (a hand-edited setting).
std::optional<std::filesystem::path> bestRunPath(const std::filesystem::path& dataFolder, std::string_view mode,
                                                 int level, int vehicle);
// The kept run; nothing when none is kept or its file is refused (logged, left in place).
std::shared_ptr<const RunRecord> loadBestRun(const std::filesystem::path& file);
// Keeps `run` when it beats the kept one, or none is kept or readable. The file is replaced
// whole, so a crash while writing leaves the old best run. True when kept.
bool offerBestRun(const std::filesystem::path& file, const RunRecord& run);

// How a run went against the clock: "36.0 s left" where the mode has a clock, the ride's
// length ("24.0 s ride") in "Free", which has none.
std::string timeSummary(std::string_view mode, const RunResult& result);

// "Best run FILE refused: WHY", the line for a file that could not be used.
void logRefused(const std::filesystem::path& file, std::string_view why);

}  // namespace ct::replay
