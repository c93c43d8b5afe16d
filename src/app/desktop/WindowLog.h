#pragma once
#include <filesystem>

namespace ct::desktop {

// Where the debug log of a game in a window goes. By default every line goes to
// STATE/log.txt (the run before kept as log.old.txt) and only warnings and errors to the
// terminal; `--log FILE` sends every line to FILE, and `--log -` to standard error.
// Returns the file the log is written to (empty for standard error).
std::filesystem::path routeWindowLog(const std::filesystem::path& logOption, const std::filesystem::path& stateFolder);

}  // namespace ct::desktop
