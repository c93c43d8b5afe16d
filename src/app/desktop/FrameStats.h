#pragma once
#include <deque>
#include <string>
#include <utility>

namespace ct::desktop {

// Frame times for the overlay: the last one and the worst of the last second.
class FrameStats {
 public:
  // `now` and `seconds` on the same steady clock; `now` never goes back.
  void add(double now, double seconds);
  double lastMs() const { return last_ * 1000.0; }
  double worstMs() const;
  std::size_t framesInWindow() const { return window_.size(); }
  std::string line() const;

 private:
  std::deque<std::pair<double, double>> window_;  // when each frame ended, how long it took
  double last_ = 0.0;
};

}  // namespace ct::desktop
