/*
 * Plays a level with the autopilot so that the game records a best run, then checks what can be
 * done with that recording: replaying it, racing its ghost and watching it. The tests share a data
 * folder between their runs of the game, so the first play has to succeed before the later steps
 * have a recording to work on. The replay command is judged by its exit code: 0 for a match, 1 for
 * a different result, 2 for a file it refuses or cannot find.
 */
#include <gtest/gtest.h>

#include "e2e/Process.h"
#include "game/replay/RunFile.h"
#include "runtime/AtomicFile.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

// Level 1 of "Cofee" on the Scooter, played by the autopilot to its completion window.
constexpr const char* kPlayLevel = R"(set Mode text Cofee
set CurrentLevel int 1
set Complete int 1
set CurrentVehicleIndex int 0
scene MainScene
wait 4
click Answer
wait 1
click Start
play-level 300
expect-active LevelCompletionPanel
)";

class ReplayRun : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(data); }
  RunResult play(const std::string& script) {
    writeText(scratch / "run.script", script);
    return runGame({"--headless", "--offline", "--data-dir", data.string(), "--script", (scratch / "run.script").string()},
                   scratch);
  }
  RunResult replay(const std::filesystem::path& file) { return runGame({"replay", file.string()}, scratch); }

  TempDir folder;
  const std::filesystem::path scratch = folder.path();
  const std::filesystem::path data = scratch / "data";
  // The name follows the settings in kPlayLevel: mode Cofee, level 1, vehicle index 0. Change them
  // there and this path must change too.
  const std::filesystem::path best = data / "ghosts" / "Cofee-1-0.run";
};

TEST_F(ReplayRun, ARecordedRunReplaysToItsResultAndOneChangedInputDoesNot) {
  ASSERT_EQ(play(kPlayLevel).exitCode, 0);
  ASSERT_TRUE(std::filesystem::exists(best));
  const RunResult same = replay(best);
  EXPECT_EQ(same.exitCode, 0) << same.out << same.err;
  EXPECT_NE(same.out.find("\nmatch\n"), std::string::npos) << same.out;

  // Full right lock for one frame of the ride, written back as a whole, checksummed file.
  auto run = replay::decodeRun(*readFileBounded(best, replay::kMaxRunFileBytes)).run;
  ASSERT_TRUE(run);
  // The axis is looked up by name, so the test does not depend on the order in which a run stores
  // its axes.
  std::size_t steer = 0;
  while (steer < run->axes.size() && run->axes[steer] != "Horizontal") ++steer;
  ASSERT_LT(steer, run->axes.size());
  // Two thirds into the ride, so 900 frames would give index 600. The change then falls while the
  // vehicle is under way, with frames left to carry its effect to the result.
  auto& frame = run->frames[run->frames.size() * 2 / 3];
  // The new value takes the opposite sign to a recorded positive one, and is positive otherwise,
  // so the frame cannot end up with the input it already had.
  frame.axes[steer] = frame.axes[steer] > 0 ? -replay::quantiseAxis(1) : replay::quantiseAxis(1);
  const auto changed = scratch / "changed.run";
  ASSERT_FALSE(writeFileAtomic(changed, replay::encodeRun(*run)));
  const RunResult other = replay(changed);
  EXPECT_EQ(other.exitCode, 1) << other.out << other.err;
  EXPECT_NE(other.out.find("\ndiffer\n"), std::string::npos) << other.out;

  std::string bytes = *readFileBounded(best, replay::kMaxRunFileBytes);
  // Flips one bit near the end and writes the bytes back without encodeRun(), so the checksum is
  // not renewed to suit the change.
  bytes[bytes.size() - 3] ^= 0x20;
  const auto damaged = scratch / "damaged.run";
  ASSERT_FALSE(writeFileAtomic(damaged, bytes));
  const RunResult refused = replay(damaged);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("refused"), std::string::npos) << refused.err;
  EXPECT_EQ(replay(scratch / "missing.run").exitCode, 2);
}

TEST_F(ReplayRun, TheNextAttemptRidesBesideTheGhostUnlessTheSettingsTurnItOff) {
  ASSERT_EQ(play(kPlayLevel).exitCode, 0);
  // Keeps the script up to "click Start", so the attempt is under way but the autopilot has not
  // taken over yet.
  const std::string again = std::string(kPlayLevel).substr(0, std::string(kPlayLevel).find("play-level"));
  const RunResult shown = play(again + "wait 1\nexpect-active Ghost\nexpect-inactive GhostGap\n"
                                       "play-level 300\nexpect-active LevelCompletionPanel\nexpect-active GhostGap\n");
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  // Turned off on the settings screen, the next attempt rides alone.
  const RunResult settings = play("scene Settings\nframes 2\nexpect-text Ghosts Best-run ghost: on\nclick Ghosts\n"
                                  "frames 2\nexpect-text Ghosts Best-run ghost: off\nexpect-setting Ghosts 0\n");
  ASSERT_EQ(settings.exitCode, 0) << settings.err;
  // The same expectation that held above must now fail, hence exit code 1 with Ghost named in the
  // error.
  const RunResult off = play(again + "wait 1\nexpect-active Ghost\n");
  EXPECT_EQ(off.exitCode, 1);
  EXPECT_NE(off.err.find("Ghost"), std::string::npos) << off.err;
}

TEST_F(ReplayRun, WatchingTheBestRunPaysAndRecordsNothingAgain) {
  // TotalScore is read once after the real ride and again after the watched one. The same 1000
  // both times shows that watching paid nothing.
  const RunResult first = play(std::string(kPlayLevel) + R"(expect-setting TotalScore 1000
click WatchBest
frames 3
expect-scene MainScene
expect-active WatchCanvas
click Watch2x
wait 20
expect-text WatchStatus Best run: 3 stars, 25.9 s left
expect-inactive LevelCompletionPanel
expect-setting TotalScore 1000
click WatchBack
frames 3
expect-scene LevelSelection
expect-active 1/WatchBest
expect-text 1/BestRun Best 25.9 s left
)");
  EXPECT_EQ(first.exitCode, 0) << first.err;

  // A run another build recorded may ride otherwise: it is raced, not watched.
  auto run = replay::decodeRun(*readFileBounded(best, replay::kMaxRunFileBytes)).run;
  ASSERT_TRUE(run);
  // Re-encoding after the change keeps the file valid, so the build id is the one reason left for
  // the missing WatchBest button while BestRun still shows.
  run->header.buildId = "another-build";
  ASSERT_FALSE(writeFileAtomic(best, replay::encodeRun(*run)));
  const RunResult other = play(R"(set Mode text Cofee
scene LevelSelection
frames 2
expect-active 1/BestRun
expect-inactive 1/WatchBest
)");
  EXPECT_EQ(other.exitCode, 0) << other.err;
}

}  // namespace
}  // namespace ct::test
