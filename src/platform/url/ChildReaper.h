#pragma once
#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace ct {

// Collects the exit status of the programs we hand links to, so none stays a zombie.
// One thread polls only the pids it was given (never waitpid(-1), which would steal
// other children) and sleeps when there is nothing to wait for.
class ChildReaper {
 public:
  ChildReaper();
  ~ChildReaper();
  ChildReaper(const ChildReaper&) = delete;
  ChildReaper& operator=(const ChildReaper&) = delete;

  void watch(pid_t pid);
  // Children started and not yet reaped.
  std::size_t pending() const;

 private:
  void run();
  void reapFinished();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<pid_t> pids_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace ct
