#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/analytics/AnalyticsSettings.h"

namespace ct {

class EventStore;

// Background thread that keeps the event store within its caps and, with a collector
// address, POSTs the stored events in batches (newline-separated JSON) until the collector
// answers 2xx, backing off after each failure. A batch the collector refuses as such (400,
// 422, or 413 for a single record) is dropped with a log line; a 413 for more records makes
// the batches smaller. Never runs on the main loop.
class EventSender {
 public:
  EventSender(EventStore& store, AnalyticsSettings settings);
  ~EventSender();
  EventSender(const EventSender&) = delete;
  EventSender& operator=(const EventSender&) = delete;

  // Starts a pass now instead of at the next interval.
  void wake();

 private:
  void run();
  void keepWithinCaps();
  // False after a failed upload.
  bool sendPending(std::chrono::milliseconds retryDelay);
  // Sleeps up to `delay`; false when stopping.
  bool sleepFor(std::chrono::milliseconds delay, bool wakeable);

  EventStore& store_;
  const AnalyticsSettings settings_;
  std::size_t batchRecords_;  // sender thread only: smaller once the collector said 413
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace ct
