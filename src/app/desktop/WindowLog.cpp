/*
 * Chooses where log lines go by installing a sink in Log, and falls back to the terminal when the
 * chosen file cannot be opened. Install it before the lines that should reach the file are logged.
 */
#include "app/desktop/WindowLog.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <system_error>

#include "runtime/Log.h"

namespace ct::desktop {
namespace {

namespace fs = std::filesystem;

// A string_view need not end in a null character, so the length is passed as the precision.
void toTerminal(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

// Each line is flushed as it is written, so a crash loses none of them.
bool sendTo(const fs::path& file, std::ios::openmode mode, bool warningsToTerminal) {
  // The sink shares ownership of the stream, which keeps the file open after this function
  // returns.
  auto out = std::make_shared<std::ofstream>(file, std::ios::out | mode);
  if (!*out) return false;
  Log::setSink([out, warningsToTerminal](LogLevel level, std::string_view line) {
    *out << line << '\n';
    out->flush();
    if (warningsToTerminal && level != LogLevel::Info) toTerminal(line);
  });
  return true;
}

}  // namespace

fs::path routeWindowLog(const fs::path& logOption, const fs::path& stateFolder) {
  if (logOption == "-") {
    Log::setSink(nullptr);
    return {};
  }
  if (!logOption.empty()) {
    if (sendTo(logOption, std::ios::app, false)) return logOption;
    std::cerr << logOption.string() << ": cannot be written; the debug log goes to standard error\n";
    Log::setSink(nullptr);
    return {};
  }
  const fs::path file = stateFolder / "log.txt";
  std::error_code error;
  fs::create_directories(stateFolder, error);
  // The last run's log must be moved before the new one is opened, because trunc would empty it. A
  // failed move is ignored and logging goes on.
  if (fs::exists(file, error)) fs::rename(file, stateFolder / "log.old.txt", error);
  if (sendTo(file, std::ios::trunc, true)) return file;
  std::cerr << file.string() << ": cannot be written; warnings and errors go to standard error\n";
  Log::setSink([](LogLevel level, std::string_view line) {
    if (level != LogLevel::Info) toTerminal(line);
  });
  return {};
}

}  // namespace ct::desktop
