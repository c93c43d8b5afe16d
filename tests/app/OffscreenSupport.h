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

// Compares `frame` with tests/data/<prefix><name>.png: at most `maxShare` of the pixels (1% unless
// said) may differ by more than 16 in a channel. COURIER_UPDATE_REFERENCES=1 writes the reference
// anew and skips.
inline void matchesReferencePicture(const Picture& frame, const std::string& prefix, const std::string& name,
                                    double maxShare = 0.01) {
  keepPicture(frame, name);
  const auto reference = std::filesystem::path(COURIER_TEST_DATA) / (prefix + name + ".png");
  std::string error;
  if (std::getenv("COURIER_UPDATE_REFERENCES")) {
    ASSERT_TRUE(writePng(reference, frame, error)) << error;
    GTEST_SKIP() << "reference picture written: " << reference;
  }
  Picture expected;
  ASSERT_TRUE(readPng(reference, expected, error)) << error << " (COURIER_UPDATE_REFERENCES=1 writes it)";
  const auto d = comparePictures(frame, expected, 16);
  ASSERT_TRUE(d.error.empty()) << d.error;
  EXPECT_LE(d.differingShare, maxShare) << name << ": worst channel difference " << d.worst;
}

}  // namespace ct::test
