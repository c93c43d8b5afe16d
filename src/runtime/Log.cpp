/*
 * Sends each line, under one process-wide lock, to the history and then to the sink, or to
 * standard error when no sink is set. LogCapture is a sink that stores lines and puts the previous
 * one back when it ends, so nested captures must end in reverse order.
 */
#include "runtime/Log.h"

#include <cstdio>

#include "runtime/LogHistory.h"

namespace ct {
namespace {

// Built on first use, so code that logs during static initialisation finds it ready.
std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}

Log::Sink& currentSink() {
  static Log::Sink sink;
  return sink;
}

// Set while this thread is inside the sink: a line the sink itself logs goes to standard
// error instead of back into the sink (and its lock).
thread_local bool t_inSink = false;

void toStandardError(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace

void Log::write(LogLevel level, std::string_view line) {
  // This thread already holds the lock, and taking it again would hang. Such a line also skips the
  // history.
  if (t_inSink) {
    toStandardError(line);
    return;
  }
  std::lock_guard lock(sinkMutex());
  LogHistory::remember(line);
  if (auto& sink = currentSink()) {
    t_inSink = true;
    // Clears the flag even when the sink throws; otherwise this thread's later lines would all
    // bypass the sink.
    struct Leave {
      ~Leave() { t_inSink = false; }
    } leave;
    sink(level, line);
    return;
  }
  toStandardError(line);
}

Log::Sink Log::setSink(Sink sink) {
  std::lock_guard lock(sinkMutex());
  auto previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

LogCapture::LogCapture() {
  previous_ = Log::setSink([this](LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    entries_.emplace_back(level, std::string(line));
  });
}

// setSink waits for the lock, so no other thread is still inside the captured lambda when the
// members go.
LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [level, text] : entries_) out.push_back(text);
  return out;
}

std::vector<std::string> LogCapture::lines(LogLevel wanted) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [level, text] : entries_)
    if (level == wanted) out.push_back(text);
  return out;
}

bool LogCapture::contains(std::string_view line) const {
  std::lock_guard lock(mutex_);
  for (const auto& entry : entries_)
    if (entry.second == line) return true;
  return false;
}

}  // namespace ct
