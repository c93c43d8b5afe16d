/*
 * Paints the town's surface pictures in code, pixel by pixel, instead of loading them. Each
 * painter is a function from a pixel's coordinates to a colour, built from hashed noise with fixed
 * seeds, so the same picture comes out on every run. One shared routine runs a painter over a
 * square and wraps the bytes in a sprite. The public functions keep their sprites in
 * function-local statics: painting happens on the first call, and later calls share the result.
 */
#include "content/TownTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ct::townTextures {
namespace {

struct Rgb {
  float r, g, b;
};
Rgb grey(float v) { return {v, v, v}; }
Rgb scaled(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

// The casts to unsigned make the multiplications wrap around, where signed overflow would be
// undefined. The shifts fold high bits into the low ones, which random01 reads.
std::uint32_t hash(int x, int y, int seed) {
  auto h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
           static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// Takes the low 16 bits, so both 0 and 1 can occur.
float random01(int x, int y, int seed) { return static_cast<float>(hash(x, y, seed) & 0xffffu) / 65535.0f; }

// Smooth noise in 0..1 that repeats every `period` lattice cells, so the picture tiles.
float noise(float x, float y, int period, int seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // Wraps a lattice index into 0..period-1, negative ones too: with period 4, index 4 becomes 0
  // and -1 becomes 3. This makes the last cell blend into the first.
  auto at = [&](int i, int j) { return random01(((i % period) + period) % period, ((j % period) + period) % period, seed); };
  // Eases the blend so that its slope is zero at the lattice points and no creases show along cell
  // borders: 0.25 becomes about 0.156.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Grain of a few octaves over a `size`-pixel picture, centred on 0, about ±0.5.
float grain(int x, int y, int size, int seed) {
  // Each octave doubles the cells and halves the weight. Passing the cell count as the period
  // makes each one wrap exactly at the picture's edge. For size 128 the octaves are 4 to 64 cells
  // and the weights add up to 0.96875, which is also the furthest the doubled sum can get from 0.
  float sum = 0, weight = 0.5f;
  for (int cells = 4; cells <= size / 2; cells *= 2, weight *= 0.5f) {
    const float k = static_cast<float>(cells) / static_cast<float>(size);
    sum += weight * (noise(static_cast<float>(x) * k, static_cast<float>(y) * k, cells, seed + cells) - 0.5f);
  }
  return sum * 2;
}

// The upper bounds are excluded, so areas sharing a border neither overlap nor leave a gap.
bool inside(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

// Row 0 of a picture lies at the bottom of the face it is put on: painters take y upwards.
SpriteRef painted(std::string name, int size, const std::function<Rgb(int x, int y)>& painter) {
  auto picture = std::make_shared<Picture>();
  picture->width = picture->height = size;
  picture->rgba.resize(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Rgb c = painter(x, y);
      auto* px = &picture->rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      // Clamping comes before the cast because painters may go past 1 through grain and
      // highlights, and a float outside the byte's range has no defined conversion. Adding 0.5
      // rounds to nearest: 0.5 gives 128.
      px[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
      px[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
      px[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
      px[3] = 255;
    }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  sprite->picture = std::move(picture);
  return sprite;
}

constexpr int kFacadeSize = 128;

// Glass: darker below, a pale sky reflection in a diagonal streak.
Rgb glass(int x, int y, int y0, int y1) {
  // Runs from 0 at the pane's bottom row towards 1 at its top; the max avoids a division by zero
  // for an empty pane.
  const float t = static_cast<float>(y - y0) / static_cast<float>(std::max(1, y1 - y0));
  Rgb c{0.22f + 0.18f * t, 0.32f + 0.2f * t, 0.45f + 0.2f * t};
  // x + y is constant along a diagonal, so a band 7 pixels wide returns every 48. It uses picture
  // coordinates, so a streak carries on across the bars between panes.
  const int streak = (x + y) % 48;
  if (streak < 7) c = {c.r + 0.16f, c.g + 0.16f, c.b + 0.14f};
  return c;
}

// The ledge along the floor: a lit top edge over a band that casts a thin shadow on the wall.
bool ledge(int y, Rgb& out) {
  // The comma operator sets the colour and returns true in one statement. When the result is
  // false, out is untouched: plaster and office rely on that to keep their grain.
  if (y < 2) return out = grey(0.62f), true;
  if (y < 7) return out = grey(0.84f), true;
  if (y < 9) return out = grey(1.0f), true;
  return false;
}

// The first matching part wins, so the tests run from the ledge through sill and window to the
// lintel's shadow, and bare wall is what remains.
Rgb plaster(int x, int y) {
  Rgb c = grey(0.93f + 0.05f * grain(x, y, kFacadeSize, 11));
  if (ledge(y, c)) return c;
  if (inside(x, y, 34, 18, 94, 24)) return grey(y < 20 ? 0.7f : 1.0f);  // sill
  if (inside(x, y, 40, 24, 88, 112)) {
    if (!inside(x, y, 44, 28, 84, 108) || std::abs(x - 64) < 2 || std::abs(y - 80) < 2) return grey(0.97f);  // frame
    return glass(x, y, 28, 108);
  }
  if (inside(x, y, 40, 112, 88, 116)) return grey(0.74f);  // the shadow under the lintel
  return c;
}

Rgb brick(int x, int y) {
  Rgb c;
  if (ledge(y, c)) return c;
  // Bricks are 16 by 8 pixels, and odd rows move by half a brick. Pixel (10, 12) is in row 1 with
  // shift 8, hence column 1. The column and row pick one shade for the whole brick.
  const int row = y / 8, shift = row % 2 ? 8 : 0, column = (x + shift) / 16;
  const bool mortar = y % 8 == 0 || (x + shift) % 16 == 0;
  c = mortar ? grey(0.97f) : scaled({0.9f, 0.84f, 0.8f}, 0.85f + 0.15f * random01(column, row, 5));
  c = scaled(c, 1.0f + 0.04f * grain(x, y, kFacadeSize, 21));
  // Two windows 36 pixels wide start at 18 and 74, leaving 18 pixels of wall at either side of the
  // picture. Sill and lintel reach 2 pixels past each opening.
  for (int left : {18, 74}) {
    if (inside(x, y, left - 2, 96, left + 38, 104)) return grey(0.72f);  // lintel
    if (inside(x, y, left - 2, 26, left + 38, 30)) return grey(1.0f);    // sill
    if (inside(x, y, left, 30, left + 36, 96)) {
      if (!inside(x, y, left + 3, 33, left + 33, 93) || std::abs(x - (left + 18)) < 2 || std::abs(y - 63) < 2)
        return grey(0.98f);
      return glass(x, y, 33, 93);
    }
  }
  return c;
}

Rgb office(int x, int y) {
  Rgb c = grey(0.9f + 0.05f * grain(x, y, kFacadeSize, 31));
  if (ledge(y, c)) return c;
  if (y >= 30 && y < 34) return grey(0.7f);  // shadow of the spandrel's lip
  if (y >= 34 && y < 120) {
    // Tested before the darker strip at the foot of the glass, so the mullions run unbroken over
    // the full height of the window band.
    if (x % 32 < 3) return grey(0.45f);  // mullions
    if (y < 37) return grey(0.55f);
    return glass(x, y, 34, 120);
  }
  return c;
}

// The road's colour under its grain, for the gaps between painted marks.
Rgb roadBetween(int x, int y, int size) { return scaled({0.24f, 0.25f, 0.27f}, 0.9f + 0.1f * grain(x, y, size, 41)); }

}  // namespace

// The order of the array is the style's number, and a number outside it gets the nearest end: -1
// gives plaster. All styles are painted together on the first call.
SpriteRef facade(int style) {
  static const std::array<SpriteRef, kFacadeStyles> styles{
      painted("facade-plaster", kFacadeSize, plaster), painted("facade-brick", kFacadeSize, brick),
      painted("facade-office", kFacadeSize, office)};
  return styles[static_cast<std::size_t>(std::clamp(style, 0, kFacadeStyles - 1))];
}

SpriteRef asphalt() {
  static const SpriteRef sprite = painted("asphalt", 128, [](int x, int y) {
    float v = 0.9f + 0.1f * grain(x, y, 128, 41);
    // About 7 percent of the pixels turn lighter and 5 percent darker.
    const float speck = random01(x, y, 43);
    if (speck > 0.93f) v += 0.12f;
    if (speck < 0.05f) v -= 0.12f;
    return grey(v);
  });
  return sprite;
}

SpriteRef paving() {
  static const SpriteRef sprite = painted("paving", 64, [](int x, int y) {
    // Joints 2 pixels wide every 32 pixels divide the picture into four slabs, each with its own
    // shade; the pixels right after a joint are lightened as a lit edge.
    if (x % 32 < 2 || y % 32 < 2) return grey(0.74f);
    const float slab = 0.92f + 0.07f * random01(x / 32, y / 32, 51);
    return grey(slab + 0.04f * grain(x, y, 64, 53) + (x % 32 == 2 || y % 32 == 2 ? 0.05f : 0.0f));
  });
  return sprite;
}

SpriteRef grass() {
  static const SpriteRef sprite = painted("grass", 64, [](int x, int y) {
    // Broad patches come from the smooth grain, single blades from a separate value per pixel.
    const float patch = grain(x, y, 64, 61);
    const float blade = random01(x, y, 63);
    Rgb c{0.9f + 0.12f * patch, 0.92f + 0.1f * patch, 0.85f + 0.1f * patch};
    if (blade > 0.85f) c = {c.r + 0.1f, c.g + 0.12f, c.b + 0.04f};
    if (blade < 0.12f) c = scaled(c, 0.82f);
    return c;
  });
  return sprite;
}

SpriteRef zebra() {
  static const SpriteRef sprite = painted("zebra", 32, [](int x, int y) {
    // Rows 1 to 15 of 32 are paint over the full width, so copies side by side form an unbroken
    // stripe and copies along y alternate paint and road.
    return y >= 1 && y < 16 ? grey(0.95f - 0.04f * random01(x, y, 71)) : roadBetween(x, y, 32);
  });
  return sprite;
}

SpriteRef dashes() {
  static const SpriteRef sprite = painted("dashes", 64, [](int x, int y) {
    // The mark fills columns 24 to 39, centred with 24 pixels of road on both sides, and 27 of 64
    // rows, so the gap is longer than the dash.
    return y < 27 && x >= 24 && x < 40 ? grey(0.95f - 0.04f * random01(x, y, 73)) : roadBetween(x, y, 64);
  });
  return sprite;
}

}  // namespace ct::townTextures
