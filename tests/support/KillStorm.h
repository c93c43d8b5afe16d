#pragma once
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <chrono>
#include <functional>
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

// As killStorm, but each wait starts when the child calls the `ready` it is given (its set-up
// done, its work about to begin), so a slow or loaded machine still sees the work cut short
// rather than the set-up. A child that is not ready within `readyWithin` fails the test.
template <class Child, class Check>
void killStormOnceReady(unsigned seed, int rounds, int minMs, int maxMs, Child child, Check check,
                        std::chrono::seconds readyWithin = std::chrono::seconds(120)) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(minMs, maxMs);
  for (int round = 0; round < rounds; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      const int out = fds[1];
      child(std::function<void()>([out] {
        const char byte = 1;
        (void)!::write(out, &byte, 1);
      }));
      ::_exit(0);
    }
    ::close(fds[1]);
    pollfd wait{fds[0], POLLIN, 0};
    char byte = 0;
    const bool ready = ::poll(&wait, 1, static_cast<int>(readyWithin.count() * 1000)) == 1 && ::read(fds[0], &byte, 1) == 1;
    ::close(fds[0]);
    if (ready) std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(ready) << "round " << round << ": the child never got ready";
    check(round);
  }
}

}  // namespace ct::test
