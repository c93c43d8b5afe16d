#pragma once
#include <cstdint>

namespace ct::desktop {

// A texture on the graphics card; rows top to bottom, so v = 0 is the picture's top.
struct GlTexture {
  unsigned id = 0;
  int width = 0, height = 0;
  int border = 0;            // nine-slice border in texels, 0 = stretch
  float drawnBorder = 0.0f;  // its drawn width in reference pixels
  mutable bool tiles = false;  // set to repeat across a shape the first time one wears it
};

// Uploads 8-bit RGBA rows (`rowPixels` apart); mip levels make shrunk sprites smooth.
GlTexture uploadTexture(const std::uint8_t* rgba, int width, int height, int rowPixels, bool mipmaps);
void deleteTexture(GlTexture& texture);

}  // namespace ct::desktop
