#include <gtest/gtest.h>

#include <vector>

#include "app/desktop/RenderScale.h"

namespace ct::desktop {
namespace {

constexpr double kPeriod = 1.0 / 60.0;

// Frames of `ms` each, a window's worth `windows` times; the scale after each window.
std::vector<float> feed(RenderScale& scale, double ms, int windows) {
  std::vector<float> after;
  for (int w = 0; w < windows; ++w) {
    for (std::size_t f = 0; f < RenderScale::kWindow; ++f) scale.add(ms / 1000);
    after.push_back(scale.scale());
  }
  return after;
}

TEST(RenderScale, AFastMachineKeepsTheWholePicture) {
  RenderScale scale(kPeriod);
  EXPECT_EQ(feed(scale, 12.0, 20), std::vector<float>(20, 1.0f));
  // A few slow frames in a window (a scene loading, a hiccup) are not a slow machine.
  for (int w = 0; w < 10; ++w) {
    for (std::size_t f = 0; f < RenderScale::kWindow; ++f) scale.add(f < RenderScale::kTooSlow - 1 ? 0.030 : 0.008);
    EXPECT_EQ(scale.scale(), 1.0f);
  }
}

TEST(RenderScale, ASlowMachineStepsDownAWindowAtATimeAndBackOnceThereIsRoom) {
  RenderScale scale(kPeriod);
  EXPECT_EQ(feed(scale, 28.0, 3), (std::vector<float>{0.75f, 0.5f, 0.5f}));
  EXPECT_EQ(feed(scale, 5.0, 4), (std::vector<float>{0.5f, 0.75f, 0.75f, 1.0f}));
}

TEST(RenderScale, ASizeThatDidNotFitIsTriedAgainOnlyAfterLonger) {
  RenderScale scale(kPeriod);
  feed(scale, 28.0, 1);
  ASSERT_EQ(scale.scale(), 0.75f);
  EXPECT_EQ(feed(scale, 5.0, 2).back(), 1.0f);
  EXPECT_EQ(feed(scale, 28.0, 1).back(), 0.75f) << "the whole picture was too slow again";
  // Twice as many roomy windows before trying the whole picture again.
  EXPECT_EQ(feed(scale, 5.0, 4), (std::vector<float>{0.75f, 0.75f, 0.75f, 1.0f}));
}

}  // namespace
}  // namespace ct::desktop
