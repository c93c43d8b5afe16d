/*
 * Puts itself in the log's sink while a RunLog lives, marking watched lines as they pass and
 * handing each one on.
 */
#include "app/cli/RunLog.h"

#include <ostream>

namespace ct::cli {

void writeLine(std::ostream& out, std::string_view line) {
  std::string whole;
  whole.reserve(line.size() + 1);
  whole += line;
  whole += '\n';
  out.write(whole.data(), static_cast<std::streamsize>(whole.size()));
  out.flush();
}

RunLog::RunLog(std::ostream& errors) : errors_(errors) {
  previous_ = Log::setSink([this](LogLevel level, std::string_view line) { write(level, line); });
}

RunLog::~RunLog() { Log::setSink(std::move(previous_)); }

void RunLog::watch(std::string line) {
  std::lock_guard lock(mutex_);
  // try_emplace leaves an existing entry alone, so watching a line again does not forget that it
  // was seen.
  watched_.try_emplace(std::move(line), false);
}

bool RunLog::seen(std::string_view line) const {
  std::lock_guard lock(mutex_);
  auto it = watched_.find(std::string(line));
  return it != watched_.end() && it->second;
}

void RunLog::write(LogLevel level, std::string_view line) {
  {
    // The lock ends before the line is passed on, so a sink that calls seen or watch does not
    // deadlock on this mutex.
    std::lock_guard lock(mutex_);
    if (!watched_.empty())
      if (auto it = watched_.find(std::string(line)); it != watched_.end()) it->second = true;
  }
  if (previous_)
    previous_(level, line);
  else
    writeLine(errors_, line);
}

}  // namespace ct::cli
