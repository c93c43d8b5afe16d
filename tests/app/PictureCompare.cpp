/*
 * Reads and writes pictures as PNG files and measures how far two of them differ; the verdict is
 * left to the calling test, and problems come back as text in an error string.
 */
#include "PictureCompare.h"

#include <algorithm>
#include <cstdlib>

#include "platform/picture/PictureCodec.h"
#include "runtime/AtomicFile.h"

namespace ct::test {

PictureDifference comparePictures(const Picture& a, const Picture& b, int tolerance) {
  PictureDifference d;
  if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) {
    // The early return leaves differingShare at 1.0 and worst at 255, so a caller that looks only
    // at the share still sees a complete mismatch.
    d.error = "sizes differ: " + std::to_string(a.width) + "x" + std::to_string(a.height) + " and " +
              std::to_string(b.width) + "x" + std::to_string(b.height);
    return d;
  }
  std::size_t differing = 0;
  d.worst = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int pixelWorst = 0;
    // Alpha is skipped, and a pixel counts once, by its worst channel: differences of 3, 20 and 5
    // at tolerance 16 make one differing pixel.
    for (int c = 0; c < 3; ++c) pixelWorst = std::max(pixelWorst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
    d.worst = std::max(d.worst, pixelWorst);
    if (pixelWorst > tolerance) ++differing;
  }
  d.differingShare = static_cast<double>(differing) / static_cast<double>(a.rgba.size() / 4);
  return d;
}

bool readPng(const std::filesystem::path& file, Picture& out, std::string& error) {
  auto bytes = readFileBounded(file, 64u << 20);
  if (!bytes) {
    error = file.string() + " cannot be read";
    return false;
  }
  auto decoded = decodePng(*bytes);
  if (!decoded.ok()) {
    error = file.string() + ": " + decoded.error;
    return false;
  }
  out = std::move(decoded.picture);
  return true;
}

bool writePng(const std::filesystem::path& file, const Picture& picture, std::string& error) {
  auto encoded = encodePng(picture);
  if (!encoded.ok()) {
    error = encoded.error;
    return false;
  }
  if (auto failure = writeFileAtomic(file, encoded.bytes)) {
    error = *failure;
    return false;
  }
  return true;
}

}  // namespace ct::test
