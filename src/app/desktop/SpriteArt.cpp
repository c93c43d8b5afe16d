/*
 * Draws small grey pictures with soft edges from signed distances, which are negative inside a
 * shape and measured in texels. Each picture function gives paint a painter that is asked for
 * coverage and light at every texel centre. Shapes combine through their distances: the smaller of
 * two joins them, the larger of one and another's negative cuts the second out, and an absolute
 * value less a width leaves a band along the outline. drawSpriteArt picks the picture by name.
 */
#include "app/desktop/SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "runtime/Math.h"

namespace ct::desktop {
namespace {


// Painters may overshoot the range, since paint clamps both values.
struct Shade {
  float coverage;  // 0..1
  float light;     // grey level of the covered part
};
using Painter = std::function<Shade(float x, float y)>;

Picture paint(int size, const Painter& painter) {
  Picture p;
  p.width = p.height = size;
  p.rgba.resize(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Sampling at the centre of the texel keeps shapes placed on whole coordinates symmetric.
      const Shade s = painter(x + 0.5f, y + 0.5f);
      auto* px = &p.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      const auto grey = static_cast<std::uint8_t>(std::clamp(s.light, 0.0f, 1.0f) * 255.0f + 0.5f);
      px[0] = px[1] = px[2] = grey;
      // Coverage goes to alpha alone and the grey is not multiplied by it. Adding 0.5 rounds to
      // nearest, so a half becomes 128.
      px[3] = static_cast<std::uint8_t>(std::clamp(s.coverage, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  return p;
}

// Gives an edge one texel wide: full at 0.5 inside, half on the outline, none at 0.5 outside.
float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  // Clamping t keeps the nearest point between the ends. a and b must differ, or this divides zero
  // by zero.
  const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Signed distance to a closed polygon: negative inside.
float polygonDistance(Vec2 p, const std::vector<Vec2>& poly) {
  float d = 1e9f;
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    d = std::min(d, segmentDistance(p, poly[j], poly[i]));
    // Counts the edges crossed by a ray going right from p; an odd count means inside. Comparing
    // with > on both ends counts a corner between two edges once, and skips level edges, whose
    // division would be by zero.
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

// Measures to a box shrunk by the radius, then takes the radius off. For the button, half 31 and
// radius 18, the centre gives qx = qy = -13 and a distance of -31, and the middle of a side gives
// 18 - 18 = 0.
float roundedBoxDistance(Vec2 p, Vec2 centre, Vec2 half, float radius) {
  const float qx = std::fabs(p.x - centre.x) - half.x + radius;
  const float qy = std::fabs(p.y - centre.y) - half.y + radius;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float circleDistance(Vec2 p, Vec2 centre, float radius) { return std::hypot(p.x - centre.x, p.y - centre.y) - radius; }

// An outlined, softly lit shape: darker rim, lighter towards the top.
Shade outlined(float d, float y, float size, float rim) {
  const float top = 1.0f - 0.12f * (y / size);
  // Fades over 1.5 texels around the depth rim: half at d = -rim, none from 0.75 deeper.
  const float edge = std::clamp((d + rim) / 1.5f + 0.5f, 0.0f, 1.0f);  // 1 on the rim
  return {coverage(d), top * (1.0f - 0.35f * edge)};
}

Picture star() {
  const int size = 128;
  std::vector<Vec2> poly;
  for (int i = 0; i < 10; ++i) {
    // Even corners are the tips and odd ones the notches. The first angle points to smaller y,
    // which is up, so the top tip lies at y = 68 - 60 = 8.
    const float r = i % 2 == 0 ? 60.0f : 25.0f;
    const float a = -std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> * i / 5;
    poly.push_back({64 + r * std::cos(a), 68 + r * std::sin(a)});
  }
  return paint(size, [&](float x, float y) { return outlined(polygonDistance({x, y}, poly), y, size, 5.0f); });
}

Picture lock() {
  const int size = 128;
  return paint(size, [&](float x, float y) {
    const Vec2 p{x, y};
    const float body = roundedBoxDistance(p, {64, 84}, {44, 34}, 10);
    // A band from radius 18 to 34. Its lower half falls within the body, which spans y 50 to 118,
    // so just the arch stands out above it.
    const float ring = std::fabs(circleDistance(p, {64, 50}, 26)) - 8;
    const float shackle = y < 84 ? ring : 1e9f;
    const float keyhole = std::min(circleDistance(p, {64, 78}, 8), roundedBoxDistance(p, {64, 92}, {4, 12}, 2));
    const float d = std::max(std::min(body, shackle), -keyhole);
    return outlined(d, y, size, 4.0f);
  });
}

Picture marker() {
  const int size = 128;
  const std::vector<Vec2> tip{{30, 60}, {98, 60}, {64, 122}};
  return paint(size, [&](float x, float y) {
    const Vec2 p{x, y};
    // The triangle's upper corners are about 36 from the circle's centre, inside its radius of 40,
    // so the two join without a step.
    const float pin = std::min(circleDistance(p, {64, 48}, 40), polygonDistance(p, tip));
    const float hole = circleDistance(p, {64, 48}, 15);
    Shade s = outlined(std::max(pin, -hole), y, size, 5.0f);
    if (hole < 2.0f) s.light = std::max(s.light, 0.95f * coverage(hole));
    return s;
  });
}

// Cash: a banknote lying on a second one, with a frame line, the round emblem in its middle
// and a dot in two corners, so it reads apart from the round coin at any size.
Picture cash() {
  const int size = 128;
  const Vec2 front{68, 74}, back{58, 56}, half{52, 30};
  return paint(size, [&](float x, float y) {
    const Vec2 p{x, y};
    const float top = roundedBoxDistance(p, front, half, 7);
    // Past half a texel outside the front note its coverage is zero, so just the back note counts
    // here, darkened to 70 percent.
    if (top > 0.5f) {
      Shade s = outlined(roundedBoxDistance(p, back, half, 7), y, size, 4.0f);
      s.light *= 0.7f;
      return s;
    }
    Shade s = outlined(top, y, size, 4.0f);
    const float frame = std::fabs(roundedBoxDistance(p, front, {half.x - 9, half.y - 8}, 4)) - 1.5f;
    const float emblem = circleDistance(p, front, 14);
    const float ring = std::fabs(emblem) - 2.0f;
    const float dots = std::min(circleDistance(p, {front.x - 34, front.y - 13}, 4.5f),
                                circleDistance(p, {front.x + 34, front.y + 13}, 4.5f));
    float ink = std::max({coverage(frame), coverage(ring), coverage(dots)});
    // The emblem's disc gets a lighter ink than its ring: 0.45 darkens the paper by 18 percent,
    // full ink by 40.
    if (emblem < 0) ink = std::max(ink, 0.45f);
    // The under note shows a little through the top one's edge, as paper does.
    const float under = coverage(roundedBoxDistance(p, back, half, 7));
    if (top > -0.5f) s.coverage = std::max(s.coverage, under);
    s.light *= 1.0f - 0.4f * ink;
    return s;
  });
}

Picture button() {
  const int size = 64;
  return paint(size, [&](float x, float y) {
    // The corner arcs end 19 texels in from the picture's side, within the 24 that drawSpriteArt
    // keeps unstretched, so stretching the middle leaves them round.
    const float d = roundedBoxDistance({x, y}, {32, 32}, {31, 31}, 18);
    const float shade = 1.0f - 0.16f * (y / size);
    const float rim = std::clamp((d + 3.0f) / 1.5f + 0.5f, 0.0f, 1.0f);
    const float gloss = y < 28 ? 0.05f : 0.0f;
    return Shade{coverage(d), std::min(1.0f, shade + gloss) * (1.0f - 0.28f * rim)};
  });
}

// The rim of a "button" alone, hollow inside: a selection frame laid over a card.
Picture frame() {
  const int size = 64;
  return paint(size, [&](float x, float y) {
    // Adding 3 moves the middle of the band inward, so the band covers distances from -6 to 0, the
    // outermost 6 texels of the button's shape.
    const float d = std::fabs(roundedBoxDistance({x, y}, {32, 32}, {31, 31}, 18) + 3.0f) - 3.0f;
    return Shade{coverage(d), 1.0f};
  });
}

Picture knob() {
  const int size = 64;
  return paint(size, [&](float x, float y) { return outlined(circleDistance({x, y}, {32, 32}, 30), y, size, 3.0f); });
}

}  // namespace

std::optional<SpriteArt> drawSpriteArt(std::string_view name) {
  if (name == "star") return SpriteArt{star()};
  if (name == "lock") return SpriteArt{lock()};
  if (name == "cash") return SpriteArt{cash()};
  if (name == "marker") return SpriteArt{marker()};
  if (name == "button") return SpriteArt{button(), 24, 20.0f};
  if (name == "knob") return SpriteArt{knob()};
  if (name == "frame") return SpriteArt{frame(), 24, 20.0f};
  return std::nullopt;
}

// Keeps the proportion of the drawn pictures, 24 of 64 texels, at other sizes: a width of 128
// gives 48. Other names get 0 and stretch whole.
int spriteBorderFor(std::string_view name, int pictureWidth) {
  return name == "button" || name == "frame" ? pictureWidth * 3 / 8 : 0;
}

}  // namespace ct::desktop
