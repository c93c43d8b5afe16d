/*
 * Checks where the ghost stands at a given time, blended from recorded poses, and how its lead or
 * lag is worded.
 */
#include <gtest/gtest.h>

#include "game/replay/Ghost.h"

namespace ct::replay {
namespace {

TEST(Ghost, FollowsTheSamplesBetweenThemAndStopsAtTheLast) {
  const std::vector<PoseSample> poses = {{{0, 0, 0}, {}}, {{1, 0, 0}, {}}, {{3, 0, 2}, {}}};
  struct Case {
    float seconds;
    bool shown;
    Vec3 at;
  };
  // The samples stand at 0, 0.1 and 0.2 s. At 0.15 s the pose is halfway between the last two, so
  // x is 2 and z is 1; past 0.2 s or before 0 there is none.
  const Case cases[] = {{0, true, {0, 0, 0}},       {0.05f, true, {0.5f, 0, 0}}, {0.15f, true, {2, 0, 1}},
                        {0.2f, true, {3, 0, 2}},    {0.25f, false, {}},          {-1, false, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    PoseSample out;
    ASSERT_EQ(poseAt(poses, c.seconds, out), c.shown);
    if (!c.shown) continue;
    EXPECT_NEAR(out.position.x, c.at.x, 1e-4f);
    EXPECT_NEAR(out.position.z, c.at.z, 1e-4f);
  }
  PoseSample out;
  EXPECT_FALSE(poseAt({}, 0, out));
}

TEST(Ghost, TheGapSaysAheadOrBehind) {
  // The gap is the first time minus the second: 20.0 - 21.3 gives -1.3.
  EXPECT_EQ(Ghost::gapText(20.0f, 21.3f), "Ghost -1.3 s");
  EXPECT_EQ(Ghost::gapText(20.5f, 20.1f), "Ghost +0.4 s");
}

}  // namespace
}  // namespace ct::replay
