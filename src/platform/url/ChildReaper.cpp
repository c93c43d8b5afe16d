#include "platform/url/ChildReaper.h"

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace ct {
namespace {
constexpr auto kPollInterval = std::chrono::milliseconds(20);
}

ChildReaper::ChildReaper() : thread_([this] { run(); }) {}

ChildReaper::~ChildReaper() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  // A child still running now is left to init when we exit; one last non-blocking pass.
  std::lock_guard lock(mutex_);
  reapFinished();
}

void ChildReaper::watch(pid_t pid) {
  {
    std::lock_guard lock(mutex_);
    pids_.push_back(pid);
  }
  wake_.notify_all();
}

std::size_t ChildReaper::pending() const {
  std::lock_guard lock(mutex_);
  return pids_.size();
}

void ChildReaper::reapFinished() {
  std::erase_if(pids_, [](pid_t pid) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    // ECHILD: someone else reaped it, nothing left to wait for.
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

void ChildReaper::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    reapFinished();
    if (pids_.empty())
      wake_.wait(lock, [this] { return stopping_ || !pids_.empty(); });
    else
      wake_.wait_for(lock, kPollInterval, [this] { return stopping_; });
  }
}

}  // namespace ct
