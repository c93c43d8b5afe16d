#pragma once
#include <cstdint>
#include <vector>

namespace ct {

// A decoded picture: 32-bit RGBA, rows top to bottom, no mip levels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace ct
