#pragma once
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>

#include "runtime/Log.h"

namespace ct {

// The one door from worker threads back to the game: workers post, the main loop
// drains once per frame at a fixed point (before the per-frame steps).
class MainLoopQueue {
 public:
  using Task = std::function<void()>;

  MainLoopQueue() = default;
  MainLoopQueue(const MainLoopQueue&) = delete;
  MainLoopQueue& operator=(const MainLoopQueue&) = delete;
  // What is still queued runs, also what it posts in turn: services that go down with the
  // engine post their last completions ("transfer aborted") after the final frame, and a
  // caller waiting for exactly one completion must still get it.
  ~MainLoopQueue() {
    for (int round = 0; round < kShutdownRounds && drain() > 0; ++round) {
    }
  }

  void post(Task task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }

  // Runs every task posted before the call; tasks posted while draining wait for the next frame.
  std::size_t drain() {
    std::deque<Task> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(tasks_);
    }
    // One task that fails must not drop the rest of the batch.
    for (auto& task : batch) {
      try {
        task();
      } catch (const std::exception& e) {
        Log::error(std::string("Main-loop task failed: ") + e.what());
      } catch (...) {
        Log::error("Main-loop task failed");
      }
    }
    return batch.size();
  }

  std::size_t pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
  }

 private:
  // Bounds a task that keeps posting itself, so shutdown still ends.
  static constexpr int kShutdownRounds = 64;

  mutable std::mutex mutex_;
  std::deque<Task> tasks_;
};

}  // namespace ct
