#include <gtest/gtest.h>

#include <cstdlib>

#include "PictureCompare.h"
#include "e2e/Process.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

// The delivery level at four moments, through the game binary, against kept pictures: the
// briefing typed out in full (its lines wrapped inside the panel), riding with the arrow, the
// hand-over, and the completion window.
TEST(LevelPictures, TheLevelLooksAsItsReferencePictures) {
  TempDir dir;
  writeText(dir / "shots.script", R"(set Mode text Cofee
set CurrentLevel int 3
set CurrentVehicleIndex int 0
scene MainScene
wait 4
click Answer
wait 9
screenshot briefing.png
click Start
drive-to Level2/Route/Crossing0 60
wait 0.5
screenshot driving.png
play-level 120 until CutsceneCharacter
wait 1.5
screenshot cutscene.png
play-level 120
wait 1
screenshot complete.png
)");
  auto run = runGame({"--headless", "--data-dir", (dir / "data").string(), "--script", (dir / "shots.script").string(),
                      "--log", (dir / "log.txt").string()},
                     dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* moment : {"briefing", "driving", "cutscene", "complete"}) {
    SCOPED_TRACE(moment);
    Picture shot, expected;
    std::string error;
    ASSERT_TRUE(readPng(dir / (std::string(moment) + ".png"), shot, error)) << error;
    const auto reference = std::filesystem::path(COURIER_TEST_DATA) / ("level_" + std::string(moment) + ".png");
    if (std::getenv("COURIER_UPDATE_REFERENCES")) {
      ASSERT_TRUE(writePng(reference, shot, error)) << error;
      continue;
    }
    ASSERT_TRUE(readPng(reference, expected, error)) << error << " (COURIER_UPDATE_REFERENCES=1 writes it)";
    const auto d = comparePictures(shot, expected, 16);
    ASSERT_TRUE(d.error.empty()) << d.error;
    // Room for the rasteriser's edges; a missing window, arrow or walker is far more.
    EXPECT_LE(d.differingShare, 0.01) << "worst channel difference " << d.worst;
  }
}

}  // namespace
}  // namespace ct::test
