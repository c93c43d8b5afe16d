#pragma once
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace ct::test {

// The body of a child that works until it is killed: it dies with its parent, and leaves with
// status 2 if the work throws (0 if the work ever ends by itself).
template <class Work>
[[noreturn]] void workUntilKilled(Work work) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  try {
    work();
  } catch (...) {
    ::_exit(2);
  }
  ::_exit(0);
}

// Forks `rounds` children one after another, each running `child` (which must not return),
// and kills each with SIGKILL after a wait drawn from [minMs, maxMs] by a generator seeded
// with `seed`; after each kill `check(round)` looks at what the child left behind.
// Callers wrap it in ASSERT_NO_FATAL_FAILURE, so a failed fork ends the test.
template <class Child, class Check>
void killStorm(unsigned seed, int rounds, int minMs, int maxMs, Child child, Check check) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(minMs, maxMs);
  for (int round = 0; round < rounds; ++round) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) child();
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    check(round);
  }
}

// Tells the parent of a killStormOnceReady child that its work has begun.
inline void signalReady(int fd) {
  if (fd < 0) return;
  (void)!::write(fd, "r", 1);
  ::close(fd);
}

// As killStorm, but the wait before each kill starts only once the child has called
// signalReady on the descriptor `child(fd)` is given: on a slow or loaded machine the kill
// still lands in the middle of the work, not before it. A child that is not at work within a
// minute fails the test.
template <class Child, class Check>
void killStormOnceReady(unsigned seed, int rounds, int minMs, int maxMs, Child child, Check check) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(minMs, maxMs);
  for (int round = 0; round < rounds; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(ready[0]);
      child(ready[1]);
    }
    ::close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    const bool working = ::poll(&wait, 1, 60000) == 1;
    if (working) std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(ready[0]);
    ASSERT_TRUE(working) << "round " << round << ": the child never got to work";
    check(round);
  }
}

}  // namespace ct::test
