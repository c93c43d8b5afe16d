#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/Picture.h"

namespace ct::test {

struct PictureDifference {
  double differingShare = 1.0;  // share of pixels off by more than the tolerance in any channel
  int worst = 255;              // largest channel difference
  std::string error;            // sizes differ, or a file is missing
};

PictureDifference comparePictures(const Picture& a, const Picture& b, int tolerance);

inline const std::uint8_t* pixelAt(const Picture& p, int x, int yFromBottom) {
  return &p.rgba[(static_cast<std::size_t>(p.height - 1 - yFromBottom) * p.width + x) * 4];
}

bool readPng(const std::filesystem::path& file, Picture& out, std::string& error);
bool writePng(const std::filesystem::path& file, const Picture& picture, std::string& error);

}  // namespace ct::test
