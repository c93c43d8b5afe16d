// Draws the game's icon at one size into a PNG: a parcel speeding along a road on a blue
// tile. Every shape is a distance function, so each size is drawn sharp from one drawing.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Rgba {
  float r, g, b, a;
};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Signed distance to a rounded box centred at (cx, cy) with half sizes (hx, hy), corner radius r.
float roundedBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
  const float qx = std::fabs(x - cx) - hx + r, qy = std::fabs(y - cy) - hy + r;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

void over(Rgba& dst, Rgba src, float coverage) {
  const float a = src.a * coverage;
  dst.r = src.r * a + dst.r * (1 - a);
  dst.g = src.g * a + dst.g * (1 - a);
  dst.b = src.b * a + dst.b * (1 - a);
  dst.a = a + dst.a * (1 - a);
}

// The drawing, in a unit square with y down; `px` is one pixel in those units.
Rgba shade(float x, float y, float px) {
  auto cover = [px](float distance) { return clamp01(0.5f - distance / px); };
  Rgba out{0, 0, 0, 0};
  const float tile = roundedBox(x, y, 0.5f, 0.5f, 0.46f, 0.46f, 0.12f);
  const float t = clamp01((y - 0.04f) / 0.92f);
  over(out, {0.22f - 0.08f * t, 0.52f - 0.18f * t, 0.78f - 0.22f * t, 1}, cover(tile));
  // The road and its centre line.
  over(out, {0.20f, 0.22f, 0.26f, 1}, cover(std::max(tile, roundedBox(x, y, 0.5f, 0.80f, 0.5f, 0.08f, 0.0f))));
  for (float dash : {0.18f, 0.42f, 0.66f, 0.90f})
    over(out, {0.96f, 0.86f, 0.30f, 1}, cover(std::max(tile, roundedBox(x, y, dash, 0.80f, 0.07f, 0.012f, 0.012f))));
  // Speed lines behind the parcel.
  for (auto [ly, half] : {std::pair{0.33f, 0.09f}, {0.45f, 0.12f}, {0.57f, 0.07f}})
    over(out, {1, 1, 1, 0.85f}, cover(roundedBox(x, y, 0.34f - half, ly, half, 0.022f, 0.022f)));
  // The parcel: a box with its tape and a lid seam.
  const float box = roundedBox(x, y, 0.60f, 0.47f, 0.22f, 0.19f, 0.04f);
  over(out, {0.10f, 0.12f, 0.16f, 0.35f}, cover(roundedBox(x, y, 0.62f, 0.68f, 0.22f, 0.025f, 0.025f)));
  over(out, {0.90f, 0.62f, 0.30f, 1}, cover(box));
  over(out, {0.74f, 0.46f, 0.20f, 1}, cover(std::max(box, roundedBox(x, y, 0.60f, 0.35f, 0.22f, 0.012f, 0.0f))));
  over(out, {0.98f, 0.92f, 0.78f, 1}, cover(std::max(box, roundedBox(x, y, 0.60f, 0.47f, 0.035f, 0.19f, 0.0f))));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make-icon SIZE FILE.png\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 4096) {
    std::fprintf(stderr, "make-icon: size %s is not 16 to 4096\n", argv[1]);
    return 2;
  }
  // Four samples a pixel smooth the edges that the distance functions leave.
  std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
  const float px = 1.0f / size;
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) {
      Rgba sum{0, 0, 0, 0};
      for (float dy : {0.25f, 0.75f})
        for (float dx : {0.25f, 0.75f}) {
          const Rgba c = shade((i + dx) * px, (j + dy) * px, px);
          sum.r += c.r * c.a, sum.g += c.g * c.a, sum.b += c.b * c.a, sum.a += c.a;
        }
      unsigned char* p = &pixels[(static_cast<std::size_t>(j) * size + i) * 4];
      const float a = sum.a / 4;
      auto channel = [&](float premultiplied) {
        return static_cast<unsigned char>(std::lround(255 * clamp01(sum.a > 0 ? premultiplied / sum.a : 0)));
      };
      p[0] = channel(sum.r), p[1] = channel(sum.g), p[2] = channel(sum.b);
      p[3] = static_cast<unsigned char>(std::lround(255 * clamp01(a)));
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, argv[2], 0, pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "make-icon: %s: %s\n", argv[2], image.message);
    return 1;
  }
  return 0;
}
