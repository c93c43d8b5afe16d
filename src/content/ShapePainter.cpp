/*
 * Paints shapes by sampling: a distance function tells how far a pixel's centre lies from an edge,
 * and Canvas::fill turns that into coverage and blends a colour over the layers already there.
 * Capsule and polygon build on segment, ring on circle. Layers mix as floats in call order and
 * become bytes only in picture().
 */
#include "content/ShapePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ct::painter {
namespace {

// The soft edge is one pixel wide: a distance of -0.5 or less gives 1, 0 gives 0.5, and 0.5 or
// more gives 0.
float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

}  // namespace

float segment(Vec2 p, Vec2 a, Vec2 b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  // `length` holds the squared length, so the dot product divided by it is the position along the
  // segment. From (0, 0) to (10, 0), the point (3, 4) gets t = 30 / 100 = 0.3 and distance 4. When
  // both ends coincide, t stays 0 and the distance is to `a`.
  const float length = dx * dx + dy * dy;
  const float t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0f, 1.0f) : 0.0f;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

float capsule(Vec2 p, Vec2 a, Vec2 b, float radius) { return segment(p, a, b) - radius; }

float circle(Vec2 p, Vec2 centre, float radius) { return std::hypot(p.x - centre.x, p.y - centre.y) - radius; }

float ring(Vec2 p, Vec2 centre, float radius, float halfWidth) {
  return std::fabs(circle(p, centre, radius)) - halfWidth;
}

float roundedBox(Vec2 p, Vec2 centre, Vec2 half, float radius) {
  // With half {10, 6} and radius 2, the point 10 right of the centre gives qx = 2, qy = -4 and a
  // distance of 2 + 0 - 2 = 0: on the edge.
  const float qx = std::fabs(p.x - centre.x) - half.x + radius;
  const float qy = std::fabs(p.y - centre.y) - half.y + radius;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float polygon(Vec2 p, const std::vector<Vec2>& points) {
  float d = 1e9f;
  bool inside = false;
  // `j` trails `i` by one and starts at the last point, which closes the outline. With no points
  // the loop does not run and the result stays 1e9, far outside.
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vec2 a = points[j], b = points[i];
    d = std::min(d, segment(p, a, b));
    // The first test holds only when the edge's ends lie on different sides of p.y, so the
    // division never meets a zero height. Each crossing to the right of p flips `inside`.
    if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
  }
  return inside ? -d : d;
}

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Color mixed(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Canvas::Canvas(int size) : size_(size), pixels_(static_cast<std::size_t>(size) * size, Color{0, 0, 0, 0}) {}

void Canvas::fill(const Distance& shape, const Paint& paint) {
  for (int y = 0; y < size_; ++y)
    for (int x = 0; x < size_; ++x) {
      const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float d = shape(p);
      if (d >= 0.5f) continue;
      const Color c = paint(p);
      const float a = coverage(d) * c.a;
      Color& under = pixels_[static_cast<std::size_t>(y) * size_ + x];
      // Straight alpha, the new layer over what is there.
      const float out = a + under.a * (1 - a);
      // A fully transparent layer over an empty pixel would otherwise divide by zero in `over`.
      if (out <= 0) continue;
      const auto over = [&](float top, float bottom) { return (top * a + bottom * under.a * (1 - a)) / out; };
      under = {over(c.r, under.r), over(c.g, under.g), over(c.b, under.b), out};
    }
}

void Canvas::fill(const Distance& shape, Color colour) {
  fill(shape, [colour](Vec2) { return colour; });
}

void Canvas::outlined(const Distance& shape, const Paint& paint, Color edge, float rim) {
  fill(shape, edge);
  // Adding `rim` moves the edge inwards by that many pixels. The first fill covers the whole
  // shape, so a translucent `paint` lets `edge` show through.
  fill([&shape, rim](Vec2 p) { return shape(p) + rim; }, paint);
}

std::shared_ptr<Picture> Canvas::picture() const {
  auto picture = std::make_shared<Picture>();
  picture->width = picture->height = size_;
  picture->rgba.resize(pixels_.size() * 4);
  // Adding 0.5 rounds to the nearest byte instead of cutting down: 0.5 becomes 128.
  const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    const Color& c = pixels_[i];
    picture->rgba[i * 4 + 0] = byte(c.r);
    picture->rgba[i * 4 + 1] = byte(c.g);
    picture->rgba[i * 4 + 2] = byte(c.b);
    picture->rgba[i * 4 + 3] = byte(c.a);
  }
  return picture;
}

}  // namespace ct::painter
