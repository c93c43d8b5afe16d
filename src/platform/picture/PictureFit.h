#pragma once
#include "runtime/Picture.h"

namespace ct {

// The most a picture needs to be for where it is shown; 0 leaves that side unbounded.
struct PictureBox {
  int maxWidth = 0;
  int maxHeight = 0;
};

bool fitsIn(const Picture& picture, PictureBox box);
// The picture scaled down to fit the box, its shape kept (each side at least 1 pixel); each
// new pixel is the average of the pixels it covers, colours weighted by their alpha. A picture
// that fits already comes back as it is.
Picture shrinkToFit(const Picture& picture, PictureBox box);

}  // namespace ct
