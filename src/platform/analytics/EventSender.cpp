/*
 * Runs a background loop that opens the store, trims it to its caps and uploads what is pending. A
 * batch is acknowledged after it was accepted or refused for good, so other failures leave it
 * stored for the next try. The mutex and condition variable serve the sleeps between passes, which
 * the destructor can end early.
 */
#include "platform/analytics/EventSender.h"

#include <algorithm>

#include "platform/analytics/EventStore.h"
#include "platform/http/HttpTransfer.h"
#include "runtime/Log.h"

namespace ct {
namespace {

// Answers about the batch itself: sent again it would be refused again, for ever. Others
// (401, 403, 404, 408, 429, 5xx) speak of the collector or its address and may pass later.
bool refusesTheBatch(long status) { return status == 400 || status == 413 || status == 422; }

}  // namespace

// thread_ is the last member declared, so run() starts with the others already constructed.
EventSender::EventSender(EventStore& store, AnalyticsSettings settings)
    : store_(store),
      settings_(std::move(settings)),
      batchRecords_(settings_.batchRecords),
      thread_([this] { run(); }) {}

EventSender::~EventSender() {
  {
    // The lock keeps the flag from changing between the sleeper's test and its wait, which would
    // lose the notification.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void EventSender::wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wake_.notify_all();
}

bool EventSender::sleepFor(std::chrono::milliseconds delay, bool wakeable) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, delay, [&] { return stopping_.load() || (wakeable && woken_); });
  // A back-off sleep ignores wake() but leaves woken_ set, so the next interval sleep ends at
  // once.
  if (wakeable) woken_ = false;
  return !stopping_;
}

void EventSender::keepWithinCaps() {
  auto dropped = store_.trim(settings_.maxBacklogRecords, settings_.maxBacklogBytes, settings_.compactSentBytes);
  if (dropped > 0)
    Log::warning("Analytics backlog full: dropped the " + std::to_string(dropped) + " oldest unsent events");
}

bool EventSender::sendPending(std::chrono::milliseconds retryDelay) {
  while (!stopping_) {
    auto batch = store_.nextBatch(batchRecords_, settings_.batchBytes);
    if (!batch) return true;
    if (batch->records > 0) {
      HttpRequest request;
      request.method = HttpMethod::Post;
      request.url = settings_.collectorUrl;
      request.body = batch->body;
      request.contentType = "application/x-ndjson";
      request.cancel = &stopping_;
      auto result = performHttp(request);
      if (!result.ok()) {
        if (result.status == 413 && batch->records > 1) {
          // Nothing is acknowledged, so the same records are read again in smaller batches: 200
          // become 100, then 50. The limit is not raised again.
          batchRecords_ = std::max<std::size_t>(1, batch->records / 2);
          continue;
        }
        if (!refusesTheBatch(result.status)) {
          if (!stopping_)
            Log::warning("Analytics upload failed: " + result.error + "; next try in " +
                         std::to_string(retryDelay.count()) + " ms");
          return false;
        }
        Log::warning("Analytics: the collector refused a batch (HTTP status " + std::to_string(result.status) +
                     "): dropped " + std::to_string(batch->records) + (batch->records == 1 ? " event" : " events"));
      }
    }
    // Also reached by a batch with no records, which moves past it without a request.
    store_.acknowledge(*batch);
  }
  return true;
}

void EventSender::run() {
  auto retryDelay = settings_.firstRetryDelay;
  while (!stopping_) {
    if (store_.isOpen() || store_.open() == 0) {
      keepWithinCaps();
      if (!settings_.collectorUrl.empty() && !sendPending(retryDelay)) {
        if (!sleepFor(retryDelay, false)) return;
        // With the default settings the delay doubles from 1 s up to 256 s, then stays at 300 s.
        retryDelay = std::min(retryDelay * 2, settings_.maxRetryDelay);
        continue;
      }
      retryDelay = settings_.firstRetryDelay;
    }
    if (!sleepFor(settings_.sendInterval, true)) return;
  }
}

}  // namespace ct
