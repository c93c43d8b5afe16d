#include "app/cli/RunLog.h"

#include <iostream>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "runtime/Log.h"

namespace ct::cli {
namespace {

struct Lines {
  std::mutex mutex;
  std::unordered_multiset<std::string> seen;
  std::size_t count = 0;
};

Lines& lines() {
  static Lines all;
  return all;
}

}  // namespace

void startRunLog() {
  static bool started = false;
  if (started) return;
  started = true;
  auto previous = std::make_shared<Log::Sink>();
  *previous = Log::setSink([previous](LogLevel level, std::string_view line) {
    {
      auto& all = lines();
      std::lock_guard lock(all.mutex);
      all.seen.emplace(line);
      ++all.count;
    }
    if (*previous)
      (*previous)(level, line);
    else
      std::cerr << line << '\n';
  });
}

bool runLogContains(std::string_view line) {
  auto& all = lines();
  std::lock_guard lock(all.mutex);
  return all.seen.count(std::string(line)) > 0;
}

std::size_t runLogSize() {
  auto& all = lines();
  std::lock_guard lock(all.mutex);
  return all.count;
}

}  // namespace ct::cli
