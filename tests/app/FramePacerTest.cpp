#include <gtest/gtest.h>

#include "app/desktop/FramePacer.h"

namespace ct::desktop {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;

// A clock that moves only when the pacer sleeps or yields, or a frame's work is done.
struct FakeTime {
  Clock::time_point t = Clock::time_point{} + std::chrono::hours(1);
  void hook(FramePacer& pacer) {
    pacer.now = [this] { return t; };
    pacer.sleepUntil = [this](Clock::time_point until) { t = std::max(t, until); };
    pacer.yield = [this] { t += microseconds(50); };
  }
  double ms(Clock::time_point from) const { return std::chrono::duration<double, std::milli>(t - from).count(); }
};

// When each drawn frame is shown, from the first frame's start, for the work each frame took:
// the first at once, an early one on its tick, a late one at once with the ticks after it
// following from it.
TEST(FramePacer, ShowsTheFirstAndLateFramesAtOnceAndEarlyOnesOnTheirTick) {
  FramePacer pacer(microseconds(16667));
  FakeTime time;
  time.hook(pacer);
  const auto start = time.t;
  const struct {
    int workUs;
    double shownMs;
  } frames[] = {
      {5000, 5.0},      // the first frame: nothing was shown before it to keep in step with
      {4000, 21.667},   // early: held for its tick
      {18000, 39.667},  // late: its tick (38.3 ms) has gone, so it is shown when done
      {2000, 56.334},   // the ticks now follow from the late one
      {16000, 73.001},  // just in time
  };
  for (const auto& f : frames) {
    time.t += microseconds(f.workUs);
    pacer.wait();
    EXPECT_NEAR(time.ms(start), f.shownMs, 0.06) << "after " << f.workUs << " us of work";
  }
}

// A frame that draws nothing sleeps to the next tick, and a loop that fell behind starts anew.
TEST(FramePacer, FramesThatDrawNothingSleepToTheNextTick) {
  FramePacer pacer(microseconds(16667));
  FakeTime time;
  time.hook(pacer);
  const auto start = time.t;
  pacer.sleep();
  EXPECT_NEAR(time.ms(start), 16.667, 0.01);
  pacer.sleep();
  EXPECT_NEAR(time.ms(start), 33.334, 0.01);
  time.t += microseconds(40000);  // a long step
  pacer.sleep();
  EXPECT_NEAR(time.ms(start), 90.001, 0.01);
}

}  // namespace
}  // namespace ct::desktop
