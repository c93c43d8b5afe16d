#pragma once
#include <optional>
#include <string_view>

#include "runtime/Picture.h"

namespace ct::desktop {

// The game's named sprites drawn in code, white so that an image's colour tints them:
// "star", "lock", "marker", "cash" (a banknote), "button" (a rounded panel), "frame" (its rim alone), "knob" (a disc).
struct SpriteArt {
  Picture picture;
  int border = 0;            // texels on each side kept unstretched (nine-slice); 0 = stretch
  float drawnBorder = 0.0f;  // how wide that border is drawn, in reference pixels
};

std::optional<SpriteArt> drawSpriteArt(std::string_view name);

// Nine-slice border of a named sprite loaded from a file, so a "button" picture keeps its corners.
int spriteBorderFor(std::string_view name, int pictureWidth);

}  // namespace ct::desktop
