/*
 * Steps a key axis toward its clamped target without overshooting: at sensitivity 3 with snap, 0.8
 * pressed toward -1 for 0.1 s gives -0.3.
 */
#include "runtime/KeyAxis.h"

#include <algorithm>

namespace ct {

float KeyAxis::update(float target, float seconds) {
  target = std::clamp(target, -1.0f, 1.0f);
  seconds = std::max(0.0f, seconds);
  if (snap && target * value < 0) value = 0;
  const float rate = target == 0 ? gravity : sensitivity;
  const float step = rate * seconds;
  value = value < target ? std::min(target, value + step) : std::max(target, value - step);
  return value;
}

}  // namespace ct
