#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "runtime/SavedSettings.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

constexpr int kMaxWrites = 200000;

std::string storeKey(int round, int index) { return std::string("r") + std::to_string(round) + "k" + std::to_string(index); }
std::string lastKey(int round) { return std::string("r") + std::to_string(round) + "Last"; }

// Every fourth write overwrites one key; the others each make a new key. The index goes to
// `ack` once SetInt has returned.
[[noreturn]] void writeStorm(const std::filesystem::path& dir, int round, int ack) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  try {
    Engine engine(EngineOptions{dir});
    for (int i = 0; i < kMaxWrites; ++i) {
      if (i % 4 == 3)
        engine.settings().SetInt(lastKey(round), i);
      else
        engine.settings().SetInt(storeKey(round, i), i);
      if (::write(ack, &i, sizeof i) != sizeof i) ::_exit(3);
    }
  } catch (...) {
    ::_exit(2);
  }
  ::_exit(0);
}

// Reads acknowledged indexes until `wanted` have come (or the child has gone) and returns them all.
std::vector<int> readAcks(int fd, std::size_t wanted, std::chrono::milliseconds limit) {
  std::vector<int> acks;
  std::string pending;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (acks.size() < wanted && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 100) != 1) continue;
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(n));
    while (pending.size() >= sizeof(int)) {
      int index = 0;
      std::memcpy(&index, pending.data(), sizeof index);
      acks.push_back(index);
      pending.erase(0, sizeof index);
    }
  }
  return acks;
}

class SettingsKill : public EngineFixture {
 protected:
  SavedSettings& settings() { return engine().settings(); }
};

TEST_F(SettingsKill, EveryAcknowledgedWriteSurvivesKillNine) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> killAfter(1, 3000);
  std::uniform_int_distribution<int> pauseMicros(0, 3000);
  std::vector<int> acknowledged;  // per round: how many writes were acknowledged
  constexpr int kRounds = 6;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    stop();  // the child opens the store itself; no connection crosses the fork
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      writeStorm(dir.path(), round, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    auto acks = readAcks(pipeFds[0], static_cast<std::size_t>(killAfter(random)), std::chrono::seconds(30));
    std::this_thread::sleep_for(std::chrono::microseconds(pauseMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Acknowledgements already in the pipe when the child died count too.
    for (int index : readAcks(pipeFds[0], kMaxWrites, std::chrono::seconds(5))) acks.push_back(index);
    ::close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    ASSERT_FALSE(acks.empty()) << "the child never finished a write";
    for (std::size_t i = 0; i < acks.size(); ++i) ASSERT_EQ(acks[i], static_cast<int>(i));
    acknowledged.push_back(static_cast<int>(acks.size()));

    start();
    const int count = acknowledged.back();
    int lastAcked = -1;
    for (int i = 0; i < count; ++i) {
      if (i % 4 == 3)
        lastAcked = i;
      else
        ASSERT_EQ(settings().GetInt(storeKey(round, i), -1), i) << "acknowledged write " << i << " is lost";
    }
    // At most the one write in flight at the kill may have landed beyond the acknowledged ones.
    if (lastAcked >= 0) {
      EXPECT_GE(settings().GetInt(lastKey(round), -1), lastAcked);
      EXPECT_LE(settings().GetInt(lastKey(round), -1), count);
    }
    EXPECT_FALSE(settings().HasKey(storeKey(round, count + 1)));
  }

  // Later rounds left the earlier ones whole, and the store still takes writes.
  for (int round = 0; round < kRounds; ++round)
    for (int i = 0; i < acknowledged[static_cast<std::size_t>(round)]; ++i) {
      if (i % 4 == 3) continue;
      ASSERT_EQ(settings().GetInt(storeKey(round, i), -1), i) << "round " << round << " write " << i;
    }
  settings().SetInt("after", 1);
  start();
  EXPECT_EQ(settings().GetInt("after"), 1);
}

}  // namespace
}  // namespace ct::test
