/*
 * Judges frame times in separate windows of 30, stepping the view down after one slow window and
 * up only after several roomy ones in a row.
 */
#include "app/desktop/RenderScale.h"

#include <algorithm>
#include <iterator>

namespace ct::desktop {

// At a period of 1/60 s the defaults give about 14.2 ms and 7.5 ms.
RenderScale::RenderScale(double period, double slow, double roomy) : slow_(period * slow), roomy_(period * roomy) {}

void RenderScale::add(double workSeconds) {
  recent_.push_back(workSeconds);
  if (recent_.size() < kWindow) return;
  const auto slowFrames = static_cast<std::size_t>(std::count_if(recent_.begin(), recent_.end(), [&](double w) { return w > slow_; }));
  const bool roomy = std::all_of(recent_.begin(), recent_.end(), [&](double w) { return w < roomy_; });
  recent_.clear();
  constexpr std::size_t kLast = std::size(kSteps) - 1;
  ++windowsSinceGrown_;
  if (slowFrames >= kTooSlow && step_ < kLast) {
    ++step_;
    // Shrinking soon after growing: the larger size did not fit, so wait longer next time.
    if (windowsSinceGrown_ <= 4 && windowsToGrow_ < 64) windowsToGrow_ *= 2;
    roomyWindows_ = 0;
    return;
  }
  // One window without room starts the count again.
  roomyWindows_ = roomy ? roomyWindows_ + 1 : 0;
  if (step_ > 0 && roomyWindows_ >= windowsToGrow_) {
    --step_;
    roomyWindows_ = 0;
    windowsSinceGrown_ = 0;
  }
}

}  // namespace ct::desktop
