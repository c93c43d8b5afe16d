/*
 * Keeps recent frame times in a queue, oldest first. add() drops those that ended a second or more
 * ago: at 5.0 a frame from 4.0 goes and one from 4.01 stays.
 */
#include "app/desktop/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace ct::desktop {

void FrameStats::add(double now, double seconds) {
  last_ = seconds;
  window_.emplace_back(now, seconds);
  while (!window_.empty() && window_.front().first <= now - 1.0) window_.pop_front();
}

// Scans the whole queue; 0 when it is empty.
double FrameStats::worstMs() const {
  double worst = 0.0;
  for (const auto& [at, seconds] : window_) worst = std::max(worst, seconds);
  return worst * 1000.0;
}

std::string FrameStats::line() const {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "frame %.1f ms, worst %.1f ms in the last second", lastMs(), worstMs());
  return buffer;
}

}  // namespace ct::desktop
