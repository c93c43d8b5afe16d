#include <gtest/gtest.h>

#include "e2e/Process.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

// Escape on the window that ends a level does not open the pause window over it, so a
// second Escape cannot "resume" a level whose clock has run out.
TEST(LevelKeys, EscapeOnTheFailWindowLeavesItAlone) {
  TempDir folder;
  const auto scratch = folder.path();
  writeText(scratch / "fail.script", R"(set Mode text Cofee
set CurrentLevel int 1
scene MainScene
wait 4
key Return
wait 4
key Return
frames 5
key Escape
frames 5
expect-active LevelPausePanel
key Escape
frames 5
expect-inactive LevelPausePanel
wait 40
expect-active LevelFailWindow
key Escape
frames 5
expect-inactive LevelPausePanel
key Escape
frames 5
expect-inactive LevelPausePanel
expect-active LevelFailWindow
key Return
frames 10
expect-scene MainScene
expect-inactive LevelFailWindow
)");
  auto run = runGame({"--headless", "--offline", "--data-dir", (scratch / "data").string(), "--script",
                      (scratch / "fail.script").string(), "--log", (scratch / "log.txt").string()},
                     scratch);
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace ct::test
