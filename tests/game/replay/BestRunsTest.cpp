/*
 * Checks the file that keeps one best run for a mode and two numbers. Runs go in through
 * offerBestRun, which writes only an improvement, and come back through loadBestRun, each test in
 * its own temporary folder. Beyond the ranking, the tests cover a damaged file, unfit mode names,
 * the time summary and a process killed while it writes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/replay/BestRuns.h"
#include "runtime/AtomicFile.h"
#include "runtime/Log.h"
#include "support/KillStorm.h"
#include "support/TempDir.h"

namespace ct::replay {
namespace {

RunRecord runWith(RunResult result) {
  RunRecord run;
  run.header.mode = "Cofee";
  run.header.result = result;
  run.frames.resize(50);
  return run;
}

// A run that doesn't load gives a result of all -1, which matches none of the expected ones, so
// the comparison fails cleanly instead of reading an empty optional.
RunResult keptResult(const std::filesystem::path& file) {
  auto kept = loadBestRun(file);
  return kept ? kept->header.result : RunResult{-1, -1, -1, -1};
}

TEST(BestRuns, OnlyABetterRunReplacesTheKeptOne) {
  test::TempDir folder;
  const auto file = *bestRunPath(folder.path(), "Cofee", 3, 0);
  EXPECT_EQ(file, folder.path() / "ghosts" / "Cofee-3-0.run");
  EXPECT_TRUE(offerBestRun(file, runWith({2, 20, 600, 40})));
  // This run ties on stars but has less time left. The next has fewer stars, which its larger time
  // left and shorter ride can't make up for.
  EXPECT_FALSE(offerBestRun(file, runWith({2, 19, 600, 30})));
  EXPECT_FALSE(offerBestRun(file, runWith({1, 50, 400, 10})));
  EXPECT_EQ(keptResult(file), (RunResult{2, 20, 600, 40}));
  EXPECT_TRUE(offerBestRun(file, runWith({3, 5, 1000, 80})));
  EXPECT_EQ(keptResult(file), (RunResult{3, 5, 1000, 80}));
}

TEST(BestRuns, ADamagedKeptRunIsRefusedAndTheNextRunTakesItsPlace) {
  test::TempDir folder;
  const auto file = *bestRunPath(folder.path(), "Stunt", 1, 2);
  ASSERT_TRUE(offerBestRun(file, runWith({3, 40, 1000, 20})));
  std::string bytes = *readFileBounded(file, kMaxRunFileBytes);
  bytes[bytes.size() / 2] ^= 0x5a;
  // The temporary stream closes at the end of this statement, so the damaged bytes are on file
  // before the load below.
  std::ofstream(file, std::ios::binary) << bytes;
  LogCapture log;
  EXPECT_FALSE(loadBestRun(file));
  ASSERT_FALSE(log.lines(LogLevel::Warning).empty());
  EXPECT_EQ(log.lines(LogLevel::Warning)[0].rfind("Best run Stunt-1-2.run refused: ", 0), 0u);
  // One star would lose to the three stars first saved, but a file that can't be read counts as no
  // kept run.
  EXPECT_TRUE(offerBestRun(file, runWith({1, 1, 400, 99})));
  EXPECT_EQ(keptResult(file), (RunResult{1, 1, 400, 99}));
}

TEST(BestRuns, OnlyAModeWithAClockSummarisesTheTimeLeft) {
  // The same result serves all three modes: 36 is the time left and 24.3 the length of the ride,
  // and the mode alone decides which is told.
  const RunResult run{3, 36, 1000, 24.3f};
  EXPECT_EQ(timeSummary("Cofee", run), "36.0 s left");
  EXPECT_EQ(timeSummary("Stunt", run), "36.0 s left");
  EXPECT_EQ(timeSummary("Free", run), "24.3 s ride");
}

TEST(BestRuns, AModeThatIsNotAPlainNameHasNoFile) {
  // The mode becomes part of the file name, so a separator or dots could lead out of the folder. A
  // negative number is refused as well.
  for (const char* mode : {"", "../Cofee", "Cofee/x", "a b", "Cofee\n"}) EXPECT_FALSE(bestRunPath("/data", mode, 1, 0)) << mode;
  EXPECT_FALSE(bestRunPath("/data", "Cofee", -1, 0));
}

TEST(BestRuns, KillNineWhileABestRunIsWrittenLeavesAWholeOne) {
  test::TempDir folder;
  const auto file = *bestRunPath(folder.path(), "Cofee", 1, 0);
  // A whole run is in place before the first kill, so a load must succeed even if a round is
  // killed before it finishes a write.
  ASSERT_TRUE(offerBestRun(file, runWith({1, 0, 400, 100})));
  RunRecord big = runWith({1, 0, 400, 100});
  big.frames.resize(20000);
  // Twenty thousand frames with 97 different lengths, from 0.01 to 0.0196 s, make a larger file,
  // so a kill is more likely to land inside a write.
  for (std::size_t i = 0; i < big.frames.size(); ++i) big.frames[i].seconds = 0.01f + static_cast<float>(i % 97) * 1e-4f;
  ASSERT_NO_FATAL_FAILURE(test::killStorm(
      15, 6, 5, 40,
      [&] {
        test::workUntilKilled([&] {
          // The time left grows with each offer, so once it passes the kept run's, each further
          // offer is better and gets written.
          for (float left = 1;; left += 1) {
            big.header.result.timeLeft = left;
            offerBestRun(file, big);
          }
        });
      },
      [&](int round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(loadBestRun(file)) << "the kept run must decode after every kill";
      }));
}

}  // namespace
}  // namespace ct::replay
