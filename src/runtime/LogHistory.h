#pragma once
#include <string_view>

namespace ct {

// The last lines of the debug log, kept in fixed memory so that a crash handler can write
// them out without taking a lock or allocating. Every line the log writes is remembered.
class LogHistory {
 public:
  static constexpr int kLines = 100;
  static constexpr int kLineBytes = 512;  // longer lines are cut

  static void remember(std::string_view line);
  // Writes the kept lines, oldest first, one per line. Async-signal-safe.
  static void writeTo(int fd);
  static void clear();
};

}  // namespace ct
