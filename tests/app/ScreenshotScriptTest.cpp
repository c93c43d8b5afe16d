#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "OffscreenSupport.h"
#include "content/Scenes.h"
#include "e2e/Process.h"
#include "runtime/GameObject.h"
#include "runtime/render/UiGraph.h"
#include "support/EngineFixture.h"
#include "support/SavedProgress.h"

namespace ct::test {
namespace {

// The game binary's "screenshot" command on the level map of a saved group: levels 1-4
// open with 3, 2, 1 and 0 stars. The map scrolls to the highest open level, so the
// frame shows level 3 with its star, level 4 with the marker, and locks from 5 on.
class ScreenshotScript : public EngineFixture {
 protected:
  void SetUp() override { saveFourOpenLevels(dir.path()); }

  // Where each drawn element of the level map sits, by "Parent/Name".
  std::map<std::string, UiRect> layout() {
    start();
    registerScenes(engine());
    engine().scenes().LoadScene("LevelSelection");
    step(3, 1.0f / 60.0f);
    std::map<std::string, UiRect> rects;
    for (const auto& e : collectUi(engine())) {
      const Transform* parent = e.object->transform().parent();
      rects[(parent ? parent->gameObject().name + "/" : std::string()) + e.object->name] = e.rect;
    }
    return rects;
  }

  TempDir scratch;
};

// Share of a box's pixels darker than a lock's body.
double darkShare(const Picture& p, const UiRect& box) {
  int dark = 0, all = 0;
  for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x, ++all) {
      const auto* px = pixelAt(p, x, y);
      dark += (px[0] + px[1] + px[2]) / 3 < 80;
    }
  return all ? static_cast<double>(dark) / all : 0.0;
}

// How much redder than blue the middle of a box is: open buttons are yellow, locked ones grey.
int warmth(const Picture& p, const UiRect& box) {
  const auto* px = pixelAt(p, static_cast<int>(box.x + box.width * 0.25f), static_cast<int>(box.y + box.height * 0.5f));
  return px[0] - px[2];
}

// Sum of channel differences between two equally sized boxes of the same picture.
long boxDifference(const Picture& p, const UiRect& a, const UiRect& b) {
  long sum = 0;
  for (int dy = 0; dy < static_cast<int>(a.height); ++dy)
    for (int dx = 0; dx < static_cast<int>(a.width); ++dx) {
      const auto* pa = pixelAt(p, static_cast<int>(a.x) + dx, static_cast<int>(a.y) + dy);
      const auto* pb = pixelAt(p, static_cast<int>(b.x) + dx, static_cast<int>(b.y) + dy);
      for (int c = 0; c < 3; ++c) sum += std::abs(pa[c] - pb[c]);
    }
  return sum;
}

TEST_F(ScreenshotScript, TheLevelMapPictureShowsTheSavedStarsMarkerAndLocks) {
  const auto png = scratch.path() / "map.png";
  writeText(scratch.path() / "shot.script",
            "set Mode text Cofee\nscene LevelSelection\nframes 3\nscreenshot map.png\n");
  auto run = runGame({"--headless", "--data-dir", dir.path().string(), "--script",
                      (scratch.path() / "shot.script").string(), "--log", (scratch.path() / "log.txt").string()},
                     scratch.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Picture shot;
  std::string error;
  ASSERT_TRUE(readPng(png, shot, error)) << error;
  ASSERT_EQ(shot.width, 1280);
  ASSERT_EQ(shot.height, 720);
  keepPicture(shot, "levelmap_progress");

  const auto rects = layout();
  for (const char* name : {"3/Star1", "4/CurrentLevel", "5/Lock", "6/Lock"})
    ASSERT_TRUE(rects.count(name)) << name << " is not drawn";
  for (const char* name : {"3/Star2", "4/Star1", "4/Lock", "3/Lock"}) EXPECT_FALSE(rects.count(name)) << name;

  // The star of level 3 stands out from the same corner of level 4, which has none.
  const UiRect star = rects.at("3/Star1");
  UiRect bare = star;
  bare.x += rects.at("Content/4").x - rects.at("Content/3").x;
  bare.y += rects.at("Content/4").y - rects.at("Content/3").y;
  EXPECT_GT(boxDifference(shot, star, bare), static_cast<long>(star.width * star.height * 10));

  // The marker is red, a lock dark on its greyed button, an open button yellow.
  const UiRect marker = rects.at("4/CurrentLevel");
  const auto* red = pixelAt(shot, static_cast<int>(marker.x + marker.width / 2), static_cast<int>(marker.y + marker.height * 0.75f));
  EXPECT_GT(red[0], red[1] + 80) << "marker pixel " << int(red[0]) << "," << int(red[1]) << "," << int(red[2]);
  EXPECT_FALSE(rects.count("5/LevelNo"));
  EXPECT_GT(darkShare(shot, rects.at("5/Lock")), 0.15);
  EXPECT_GT(warmth(shot, rects.at("Content/4")), 120);
  EXPECT_LT(warmth(shot, rects.at("Content/5")), 40);
}

TEST_F(ScreenshotScript, AScreenshotThatCannotBeWrittenFailsTheScript) {
  writeText(scratch.path() / "shot.script", "scene LevelSelection\nscreenshot missing/folder/map.png\n");
  auto run = runGame({"--headless", "--data-dir", dir.path().string(), "--script",
                      (scratch.path() / "shot.script").string(), "--log", (scratch.path() / "log.txt").string()},
                     scratch.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("shot.script:2: expected a screenshot written to "), std::string::npos) << run.err;
}

}  // namespace
}  // namespace ct::test
