#pragma once
#include "runtime/Math.h"
#include "runtime/render/UiGraph.h"

namespace ct::desktop {

// Where the game's 1280x720 picture sits in a window: as large as fits, centred, the
// rest of the window black. Both the 3D view and the UI use it, so the pointer,
// the UI and the camera's rays agree.
struct Viewport {
  int x = 0, y = 0;  // bottom-left corner in window pixels, counted from the bottom
  int width = 1280, height = 720;
  float scale = 1.0f;  // window pixels per reference pixel

  // `bandAtTop` window pixels along the top are kept for the F3 overlay: the picture fits
  // in the rest, centred there.
  static Viewport fit(int windowWidth, int windowHeight, int bandAtTop = 0);

  // A window pixel position (origin top left, as mouse events give it) in reference pixels.
  Vec2 toReference(float windowX, float windowYFromTop, int windowHeight) const;
  // A reference rect in window pixels, origin bottom left, rounded outwards (for scissors).
  struct PixelRect {
    int x, y, width, height;
  };
  PixelRect toPixels(const UiRect& rect) const;
};

}  // namespace ct::desktop
