/*
 * Scales a picture down by averaging blocks of source pixels. One common factor sets the new size,
 * then each target pixel maps back to a rectangle of the source, in whole-number arithmetic.
 */
#include "platform/picture/PictureFit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace ct {

bool fitsIn(const Picture& picture, PictureBox box) {
  return (box.maxWidth <= 0 || picture.width <= box.maxWidth) && (box.maxHeight <= 0 || picture.height <= box.maxHeight);
}

Picture shrinkToFit(const Picture& picture, PictureBox box) {
  if (picture.empty() || fitsIn(picture, box)) return picture;
  // The tighter side decides: 1000x500 in a 400x300 box gives 0.4 and 0.6, so 0.4 wins and the
  // result is 400x200. Starting at 1.0 rules out enlarging.
  double scale = 1.0;
  if (box.maxWidth > 0) scale = std::min(scale, static_cast<double>(box.maxWidth) / picture.width);
  if (box.maxHeight > 0) scale = std::min(scale, static_cast<double>(box.maxHeight) / picture.height);
  Picture out;
  // A very thin picture could round to nothing: 4000x2 at scale 0.025 has a height of 0.05, which
  // the clamp lifts to 1.
  out.width = std::clamp(static_cast<int>(std::lround(picture.width * scale)), 1, box.maxWidth > 0 ? box.maxWidth : picture.width);
  out.height =
      std::clamp(static_cast<int>(std::lround(picture.height * scale)), 1, box.maxHeight > 0 ? box.maxHeight : picture.height);
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  const auto W = static_cast<std::int64_t>(picture.width), H = static_cast<std::int64_t>(picture.height);
  const std::uint8_t* source = picture.rgba.data();
  std::uint8_t* target = out.rgba.data();
  for (std::int64_t oy = 0; oy < out.height; ++oy) {
    // Neighbouring ranges share their boundary, so no source row is skipped or counted twice: 10
    // rows into 4 gives 0-2, 2-5, 5-7 and 7-10, ends excluded. The max keeps a range from being
    // empty, so count is never zero.
    const std::int64_t y0 = oy * H / out.height, y1 = std::max(y0 + 1, (oy + 1) * H / out.height);
    for (std::int64_t ox = 0; ox < out.width; ++ox) {
      const std::int64_t x0 = ox * W / out.width, x1 = std::max(x0 + 1, (ox + 1) * W / out.width);
      std::uint64_t r = 0, g = 0, b = 0, a = 0;
      for (std::int64_t y = y0; y < y1; ++y) {
        const std::uint8_t* p = source + (y * W + x0) * 4;
        for (std::int64_t x = x0; x < x1; ++x, p += 4) {
          r += std::uint64_t{p[0]} * p[3];
          g += std::uint64_t{p[1]} * p[3];
          b += std::uint64_t{p[2]} * p[3];
          a += p[3];
        }
      }
      const auto count = static_cast<std::uint64_t>((y1 - y0) * (x1 - x0));
      std::uint8_t* q = target + (oy * out.width + ox) * 4;
      // With no alpha at all there is nothing to divide by, and the colours keep the zeros from
      // resize.
      if (a > 0) {
        q[0] = static_cast<std::uint8_t>((r + a / 2) / a);
        q[1] = static_cast<std::uint8_t>((g + a / 2) / a);
        q[2] = static_cast<std::uint8_t>((b + a / 2) / a);
      }
      // Alpha is a plain average over the block, rounded to nearest: one opaque and one clear
      // pixel give (255 + 1) / 2 = 128, while the colour stays that of the opaque one.
      q[3] = static_cast<std::uint8_t>((a + count / 2) / count);
    }
  }
  return out;
}

}  // namespace ct
