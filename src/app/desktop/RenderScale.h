#pragma once
#include <cstddef>
#include <vector>

namespace ct::desktop {

// How large the window draws its 3D view, as a share of the picture's pixels on each side,
// chosen from how long the last frames' work took: a machine that cannot keep the frame
// rate at full size draws the town at three quarters or half the size (the UI stays
// sharp), and goes back up once its frames have room again. A fast machine stays at 1.
class RenderScale {
 public:
  static constexpr float kSteps[] = {1.0f, 0.75f, 0.5f};
  static constexpr std::size_t kWindow = 30;  // frames judged at a time
  static constexpr std::size_t kTooSlow = 4;  // frames of the window over `slow` to step down

  // `period` is the frame period in seconds; `slow` the share of it a frame's work may take
  // before it counts as too slow, `roomy` the share under which every frame of a window
  // must stay before the view grows again.
  explicit RenderScale(double period, double slow = 0.85, double roomy = 0.45);

  // The work of one drawn frame, in seconds (from its start to its picture finished, the
  // wait for the next tick aside).
  void add(double workSeconds);
  float scale() const { return kSteps[step_]; }

 private:
  double slow_, roomy_;
  std::size_t step_ = 0;
  std::vector<double> recent_;
  // Windows in a row that had room; growing back needs more of them each time the view had
  // to shrink again soon after it grew, so a machine at the edge does not flicker between sizes.
  std::size_t roomyWindows_ = 0, windowsToGrow_ = 2, windowsSinceGrown_ = 1000;
};

}  // namespace ct::desktop
