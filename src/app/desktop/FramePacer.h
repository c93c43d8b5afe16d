#pragma once
#include <chrono>
#include <functional>

namespace ct::desktop {

// Keeps shown frames on ticks a period apart when the swap does not wait for the display.
// The first frame is shown at once and the ticks follow from it; a frame already past its
// tick is shown at once too (held for the next tick it would show a whole period late), and
// the ticks follow from it in turn. The clock and the sleeps can be replaced (tests).
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FramePacer(Clock::duration period);

  // Before showing a drawn frame: returns at its tick (sleeping, then yielding the last 1.5 ms).
  void wait();
  // For a frame that draws nothing: the loop still ticks at the period, asleep in between.
  void sleep();

  std::function<Clock::time_point()> now = [] { return Clock::now(); };
  std::function<void(Clock::time_point)> sleepUntil;
  std::function<void()> yield;

 private:
  Clock::duration period_;
  Clock::time_point next_{};
};

}  // namespace ct::desktop
