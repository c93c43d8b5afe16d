#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Picture.h"

namespace ct {

// What a decoder accepts; everything is checked before pixel memory is taken.
struct PictureLimits {
  int maxSide = 4096;                    // width and height each at most this
  std::int64_t pixelLimit = 16'000'000;  // width x height must stay below this (16 megapixels)
  int maxJpegScans = 100;                // progressive JPEGs may carry at most this many scans
};

struct PictureDecodeResult {
  Picture picture;    // 32-bit RGBA, rows top to bottom
  std::string error;  // empty = decoded
  bool ok() const { return error.empty(); }
};

struct PngEncodeResult {
  std::string bytes;
  std::string error;  // empty = encoded
  bool ok() const { return error.empty(); }
};

// Recognises PNG and JPEG by their first bytes. A damaged, truncated or oversized
// picture gives an error text, never a crash and never a partly decoded picture.
PictureDecodeResult decodePicture(std::string_view bytes, const PictureLimits& limits = {});
PictureDecodeResult decodePng(std::string_view bytes, const PictureLimits& limits = {});
PictureDecodeResult decodeJpeg(std::string_view bytes, const PictureLimits& limits = {});

// 8-bit RGBA PNG of the whole picture.
PngEncodeResult encodePng(const Picture& picture);

// The shared size check; an empty text means the size is acceptable.
std::string checkPictureSize(std::int64_t width, std::int64_t height, const PictureLimits& limits);

}  // namespace ct
