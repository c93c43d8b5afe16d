/*
 * Picks the decoder from the leading bytes and holds the size rule that bounds a picture's sides
 * and its pixel total.
 */
#include "platform/picture/PictureCodec.h"

#include <cstring>

namespace ct {

std::string checkPictureSize(std::int64_t width, std::int64_t height, const PictureLimits& limits) {
  if (width <= 0 || height <= 0) return "picture has no pixels";
  if (width > limits.maxSide || height > limits.maxSide)
    return "picture too large: " + std::to_string(width) + "x" + std::to_string(height) + " is over " +
           std::to_string(limits.maxSide) + " pixels a side";
  // The sides are bounded first, so this 64-bit product cannot overflow. With the default limits
  // 4000x4000 is exactly 16,000,000 and refused, while 4000x3999 passes.
  if (width * height >= limits.pixelLimit)
    return "picture too large: " + std::to_string(width) + "x" + std::to_string(height) + " is not below " +
           std::to_string(limits.pixelLimit) + " pixels";
  return {};
}

PictureDecodeResult decodePicture(std::string_view bytes, const PictureLimits& limits) {
  static constexpr unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() >= sizeof pngSignature && std::memcmp(bytes.data(), pngSignature, sizeof pngSignature) == 0)
    return decodePng(bytes, limits);
  // The casts matter where char is signed: a 0xFF byte would otherwise compare as -1 and no JPEG
  // would match.
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF)
    return decodeJpeg(bytes, limits);
  PictureDecodeResult result;
  result.error = "not a PNG or JPEG picture";
  return result;
}

}  // namespace ct
