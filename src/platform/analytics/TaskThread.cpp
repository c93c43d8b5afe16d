/*
 * Runs posted tasks one at a time on a single thread, passing them over through a mutex-guarded
 * queue.
 */
#include "platform/analytics/TaskThread.h"

namespace ct {

TaskThread::TaskThread() : thread_([this] { run(); }) {}

TaskThread::~TaskThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void TaskThread::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_all();
}

void TaskThread::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    // Tests the queue rather than stopping_, so tasks left at shutdown still run.
    if (tasks_.empty()) return;
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    // Unlocked during the task, so others, and the task itself, can post.
    lock.unlock();
    task();
    lock.lock();
  }
}

}  // namespace ct
