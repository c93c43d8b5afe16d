#include "app/cli/Session.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "runtime/Engine.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

// The first number the game's generator gives in a fresh run with these options.
std::uint32_t firstDraw(cli::Command command, std::optional<unsigned> seed) {
  TempDir data;
  cli::Options options;
  options.command = command;
  options.dataDir = data.path();
  options.offline = true;
  options.seed = seed;
  auto engine = cli::startSession(options);
  return engine->random()();
}

std::uint32_t drawOf(unsigned seed) { return std::mt19937(seed)(); }

TEST(Session, AGivenSeedIsUsedInTheWindowAndHeadlessAlike) {
  const std::vector<std::tuple<const char*, cli::Command, std::optional<unsigned>, unsigned>> cases = {
      {"headless default", cli::Command::Headless, std::nullopt, 1},
      {"headless seed", cli::Command::Headless, 7, 7},
      {"window seed", cli::Command::Play, 7, 7},
      {"window seed 1", cli::Command::Play, 1, 1},
  };
  for (const auto& [name, command, seed, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(firstDraw(command, seed), drawOf(expected));
  }
}

// Without --seed each window run draws other numbers (another loading tip each launch).
TEST(Session, TheWindowSeedsFromTheClockWithoutASeed) {
  std::set<std::uint32_t> draws;
  for (int run = 0; run < 3; ++run) draws.insert(firstDraw(cli::Command::Play, std::nullopt));
  EXPECT_EQ(draws.size(), 3u);
  EXPECT_FALSE(draws.contains(drawOf(1)));
}

}  // namespace
}  // namespace ct::test
