/*
 * Turns hue, saturation and value into RGB by splitting the hue circle into six sectors.
 */
#include "runtime/ColorHsv.h"

#include <algorithm>
#include <cmath>

namespace ct {

Color HSVToRGB(float h, float s, float v) {
  s = std::clamp(s, 0.0f, 1.0f);
  v = std::clamp(v, 0.0f, 1.0f);
  if (s <= 0) return {v, v, v, 1};
  h -= std::floor(h);
  const float sector = h * 6.0f;
  const int i = static_cast<int>(sector) % 6;
  const float f = sector - std::floor(sector);
  // Hue 0.25 gives sector 1.5, so i is 1 and f is 0.5; at full s and v the result is (0.5, 1, 0).
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

}  // namespace ct
