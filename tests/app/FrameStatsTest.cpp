#include <gtest/gtest.h>

#include "app/desktop/FrameStats.h"

namespace ct::desktop {
namespace {

TEST(FrameStats, KeepsTheLastFrameAndTheWorstOfTheLastSecond) {
  FrameStats stats;
  stats.add(0.5, 0.016);
  stats.add(0.6, 0.040);
  stats.add(0.7, 0.017);
  EXPECT_DOUBLE_EQ(stats.lastMs(), 17.0);
  EXPECT_DOUBLE_EQ(stats.worstMs(), 40.0);
  stats.add(1.59, 0.016);  // the slow frame is still within the second
  EXPECT_DOUBLE_EQ(stats.worstMs(), 40.0);
  stats.add(1.61, 0.016);  // and now it is not
  EXPECT_DOUBLE_EQ(stats.worstMs(), 17.0);
  EXPECT_EQ(stats.framesInWindow(), 3u);
  EXPECT_EQ(stats.line(), "frame 16.0 ms, worst 17.0 ms in the last second");
}

TEST(FrameStats, HoldsOnlyASecondOfFrames) {
  FrameStats stats;
  for (int i = 0; i < 10000; ++i) stats.add(i * 0.001, 0.001);
  EXPECT_LE(stats.framesInWindow(), 1000u);
}

}  // namespace
}  // namespace ct::desktop
