#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Math.h"
#include "runtime/Picture.h"

namespace ct::painter {

// Signed distances in pixels (negative inside), for shapes painted with soft edges. The
// picture's y runs down, as its rows do.
float segment(Vec2 p, Vec2 a, Vec2 b);
float capsule(Vec2 p, Vec2 a, Vec2 b, float radius);
float circle(Vec2 p, Vec2 centre, float radius);
float ring(Vec2 p, Vec2 centre, float radius, float halfWidth);
float roundedBox(Vec2 p, Vec2 centre, Vec2 half, float radius);
float polygon(Vec2 p, const std::vector<Vec2>& points);
// Both shapes (intersection), either (union), the first without the second.
inline float both(float a, float b) { return a > b ? a : b; }
inline float either(float a, float b) { return a < b ? a : b; }
inline float without(float a, float b) { return both(a, -b); }

using Distance = std::function<float(Vec2)>;
using Paint = std::function<Color(Vec2)>;

// A square picture painted layer over layer, transparent where nothing is painted.
class Canvas {
 public:
  explicit Canvas(int size);
  int size() const { return size_; }
  // The shape in one colour (its alpha scales the coverage).
  void fill(const Distance& shape, const Paint& paint);
  void fill(const Distance& shape, Color colour);
  // The shape with a rim `rim` pixels wide in `edge`, the inside in `paint`.
  void outlined(const Distance& shape, const Paint& paint, Color edge, float rim);
  std::shared_ptr<Picture> picture() const;

 private:
  int size_;
  std::vector<Color> pixels_;
};

Color scaled(Color c, float k);
Color mixed(Color a, Color b, float t);

}  // namespace ct::painter
