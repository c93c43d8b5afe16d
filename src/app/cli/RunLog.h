#pragma once
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/Log.h"

namespace ct::cli {

// The debug log of a headless run. It keeps only the lines the script looks for (`watch`
// them before the game starts, from the script's expect-log and await-log lines), so a long
// run holds no more than the script names. Every line goes on to the sink that was there
// before, or to `errors` in one write, so no other output can split it.
class RunLog {
 public:
  explicit RunLog(std::ostream& errors);
  ~RunLog();  // the sink that was there before comes back
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  void watch(std::string line);
  // Whether a watched line has been written since the run log started.
  bool seen(std::string_view line) const;

 private:
  void write(LogLevel level, std::string_view line);

  std::ostream& errors_;
  Log::Sink previous_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, bool> watched_;
};

// One line and its end in a single write to `out`.
void writeLine(std::ostream& out, std::string_view line);

}  // namespace ct::cli
