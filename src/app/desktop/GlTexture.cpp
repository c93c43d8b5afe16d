/*
 * Uploads RGBA pixels as a 2D texture, building the smaller mipmap levels on the processor when
 * asked. Each level is halved from the one before, down to a single pixel.
 */
#include "app/desktop/GlTexture.h"

#include <algorithm>
#include <vector>

#include "app/desktop/Gl.h"

namespace ct::desktop {
namespace {

// Halves a level with a 2x2 box filter. Made here rather than by glGenerateMipmap, whose
// blits cost a software renderer a shader build of their own on the first frame.
std::vector<std::uint8_t> halve(const std::uint8_t* rgba, int width, int height, int rowPixels, int& outW, int& outH) {
  outW = width > 1 ? width / 2 : 1;
  outH = height > 1 ? height / 2 : 1;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(outW) * outH * 4);
  for (int y = 0; y < outH; ++y)
    for (int x = 0; x < outW; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            // Clamping matters once a side is down to 1: a level 1 wide and 4 high reads its one
            // column twice, so the sum still has four samples.
            const int sx = std::min(x * 2 + dx, width - 1), sy = std::min(y * 2 + dy, height - 1);
            sum += rgba[(static_cast<std::size_t>(sy) * rowPixels + sx) * 4 + c];
          }
        // Adding 2 rounds to nearest: 10, 11, 11 and 11 sum to 43, and 45 / 4 gives 11. Four
        // samples of 255 give 1022 / 4 = 255, so the byte cannot overflow.
        out[(static_cast<std::size_t>(y) * outW + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
  return out;
}

}  // namespace

GlTexture uploadTexture(const std::uint8_t* rgba, int width, int height, int rowPixels, bool mipmaps) {
  GlTexture t;
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Lets the source rows be longer than the texture is wide. It is global GL state, so it is reset
  // after the upload, and the tightly packed smaller levels rely on that.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    std::vector<std::uint8_t> level;
    const std::uint8_t* from = rgba;
    int w = width, h = height, row = rowPixels, index = 0;
    // An 8 by 2 image gives 4 by 1, 2 by 1 and 1 by 1, ending with index 3.
    while (w > 1 || h > 1) {
      int nw = 0, nh = 0;
      // halve() finishes reading the old level before the assignment replaces it, so from may
      // point into level.
      level = halve(from, w, h, row, nw, nh);
      glTexImage2D(GL_TEXTURE_2D, ++index, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
      from = level.data();
      w = nw;
      h = nh;
      row = nw;
    }
    // The last level is named explicitly, because a texture with missing levels below its maximum
    // counts as incomplete when mipmapped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, index);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return t;
}

void deleteTexture(GlTexture& texture) {
  if (texture.id) glDeleteTextures(1, &texture.id);
  // Resets the caller's copy so that it no longer holds the deleted name.
  texture = {};
}

}  // namespace ct::desktop
