#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace ct {

struct AnalyticsSettings {
  std::filesystem::path dataDir;
  // Collector address (--analytics-url); empty keeps events on disk only.
  std::string collectorUrl;
  std::size_t batchRecords = 200;
  std::size_t batchBytes = 512 * 1024;
  // Unsent events kept at most; the oldest go first.
  std::size_t maxBacklogRecords = 20000;
  std::size_t maxBacklogBytes = 8 * 1024 * 1024;
  // Acknowledged bytes tolerated at the head of the file before it is rewritten without them.
  std::size_t compactSentBytes = 1024 * 1024;
  std::chrono::milliseconds sendInterval{2000};
  std::chrono::milliseconds firstRetryDelay{1000};
  std::chrono::milliseconds maxRetryDelay{std::chrono::minutes(5)};
};

}  // namespace ct
