#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ct {

enum class LogLevel { Info, Warning, Error };

// The debug log: one process-wide sink. Lines are the game's exact texts; the level is
// kept beside the text, never mixed into it.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void info(std::string_view line) { write(LogLevel::Info, line); }
  static void warning(std::string_view line) { write(LogLevel::Warning, line); }
  static void error(std::string_view line) { write(LogLevel::Error, line); }
  static void write(LogLevel level, std::string_view line);

  // Replaces the sink (nullptr = standard error). Returns the previous one.
  static Sink setSink(Sink sink);
};

// Collects every line written while it lives; tests read `lines()`.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  std::vector<std::string> lines(LogLevel level) const;
  bool contains(std::string_view line) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<LogLevel, std::string>> entries_;
  Log::Sink previous_;
};

}  // namespace ct
