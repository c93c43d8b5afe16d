#pragma once
#include <deque>
#include <functional>
#include <mutex>

namespace ct {

// The one door from worker threads back to the game: workers post, the main loop
// drains once per frame at a fixed point (before the per-frame steps).
class MainLoopQueue {
 public:
  using Task = std::function<void()>;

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
    for (auto& task : batch) task();
    return batch.size();
  }

  std::size_t pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::deque<Task> tasks_;
};

}  // namespace ct
