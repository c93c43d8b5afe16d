#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/Math.h"
#include "runtime/render/Matrix.h"
#include "runtime/render/UiGraph.h"

namespace ct {
class Engine;
}

namespace ct::desktop {

struct PointerLooks;

// A running hash of what a frame shows (FNV-1a over the values' bytes), so that a frame
// can be compared with the last one drawn without keeping a copy of everything on screen.
class FrameSignature {
 public:
  std::uint64_t value() const { return hash_; }
  void add(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& value) { add(&value, sizeof value); }
  void add(std::string_view text) {
    add(text.size());
    add(text.data(), text.size());
  }
  void add(const Vec3& v) { add(&v.x, 3 * sizeof(float)); }
  void add(const Color& c) { add(&c.r, 4 * sizeof(float)); }
  void add(const UiRect& r) { add(&r.x, 4 * sizeof(float)); }
  void add(const Mat4& m) { add(m.m, sizeof m.m); }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

// Everything the UI pass draws from: each element's place, clip, picture, text, slider and
// button look (the pointer's hover and press among them).
void addUi(FrameSignature& signature, const std::vector<UiElement>& elements, const PointerLooks& looks);

// What the 3D view draws besides its single shapes: the active camera, the sun, the blob
// shadows and the groups of merged shapes.
void addSceneLooks(FrameSignature& signature, const Engine& engine);

}  // namespace ct::desktop
