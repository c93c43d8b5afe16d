/*
 * Fits the 1280x720 reference picture into a window and converts between window and reference
 * pixels. The scale and bottom-left corner that fit computes are what the two conversions rely on.
 */
#include "app/desktop/Viewport.h"

#include <algorithm>
#include <cmath>

namespace ct::desktop {

// A 1920x1200 window gives scale min(1.5, 1.67) = 1.5, a 1920x1080 picture and y = 60. A band of
// 100 leaves 1100 rows and y = 10; since y counts from the bottom, the band needs no offset.
Viewport Viewport::fit(int windowWidth, int windowHeight, int bandAtTop) {
  Viewport v;
  windowWidth = std::max(windowWidth, 1);
  windowHeight = std::max(windowHeight - std::max(bandAtTop, 0), 1);
  v.scale = std::min(windowWidth / 1280.0f, windowHeight / 720.0f);
  v.width = std::clamp(static_cast<int>(std::lround(1280.0f * v.scale)), 1, windowWidth);
  v.height = std::clamp(static_cast<int>(std::lround(720.0f * v.scale)), 1, windowHeight);
  v.x = (windowWidth - v.width) / 2;
  v.y = (windowHeight - v.height) / 2;
  return v;
}

Vec2 Viewport::toReference(float windowX, float windowYFromTop, int windowHeight) const {
  const float fromBottom = static_cast<float>(windowHeight) - windowYFromTop;
  return {(windowX - static_cast<float>(x)) / scale, (fromBottom - static_cast<float>(y)) / scale};
}

Viewport::PixelRect Viewport::toPixels(const UiRect& rect) const {
  const int left = static_cast<int>(std::floor(x + rect.x * scale));
  const int bottom = static_cast<int>(std::floor(y + rect.y * scale));
  const int right = static_cast<int>(std::ceil(x + (rect.x + rect.width) * scale));
  const int top = static_cast<int>(std::ceil(y + (rect.y + rect.height) * scale));
  return {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

}  // namespace ct::desktop
