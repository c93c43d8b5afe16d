/*
 * Holds the loop to ticks one period apart, with next_ as the latest tick for both drawn and
 * undrawn frames.
 */
#include "app/desktop/FramePacer.h"

#include <thread>

namespace ct::desktop {

FramePacer::FramePacer(Clock::duration period)
    : sleepUntil([](Clock::time_point t) { std::this_thread::sleep_until(t); }),
      yield([] { std::this_thread::yield(); }),
      period_(period) {}

void FramePacer::wait() {
  const auto at = now();
  // With a 16 ms period and the last tick at 100, arriving at 110 waits for 116, while arriving at
  // 120 returns at once and makes 120 the tick.
  if (next_ == Clock::time_point{} || at >= next_ + period_) {
    next_ = at;
    return;
  }
  next_ += period_;
  const auto early = next_ - std::chrono::microseconds(1500);
  if (now() < early) sleepUntil(early);
  while (now() < next_) yield();
}

void FramePacer::sleep() {
  const auto at = now();
  if (next_ == Clock::time_point{} || at - next_ > period_) next_ = at;
  next_ += period_;
  sleepUntil(next_);
}

}  // namespace ct::desktop
