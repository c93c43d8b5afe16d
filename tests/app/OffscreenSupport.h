#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PictureCompare.h"
#include "app/desktop/OffscreenRenderer.h"

namespace ct::test {

// One offscreen renderer per test program: its context takes a moment to make.
inline desktop::OffscreenRenderer& offscreen() {
  static desktop::OffscreenRenderer renderer;
  static const std::string failure = [] {
    std::string error;
    return renderer.init(error) ? std::string() : (error.empty() ? std::string("unknown") : error);
  }();
  if (!failure.empty()) ADD_FAILURE() << "offscreen renderer: " << failure;
  return renderer;
}

// With COURIER_KEEP_PICTURES=DIR set, rendered pictures are kept there to look at.
inline void keepPicture(const Picture& picture, const std::string& name) {
  const char* dir = std::getenv("COURIER_KEEP_PICTURES");
  if (!dir || !*dir) return;
  std::string error;
  writePng(std::filesystem::path(dir) / (name + ".png"), picture, error);
}

}  // namespace ct::test
