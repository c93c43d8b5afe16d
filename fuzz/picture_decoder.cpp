// Feeds arbitrary bytes to the picture decoder. Besides crashes and sanitizer reports,
// it checks that a decoded picture is whole and survives a PNG round trip unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/picture/PictureCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto decoded = ct::decodePicture(bytes);
  if (!decoded.ok()) {
    if (!decoded.picture.rgba.empty() || decoded.error.empty()) std::abort();
    return 0;
  }
  const auto& picture = decoded.picture;
  if (picture.empty() || picture.width > 4096 || picture.height > 4096 ||
      picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
    std::abort();
  if (picture.rgba.size() <= 256 * 256 * 4) {
    const auto encoded = ct::encodePng(picture);
    if (!encoded.ok()) std::abort();
    const auto again = ct::decodePng(encoded.bytes);
    if (!again.ok() || again.picture.rgba != picture.rgba) std::abort();
  }
  return 0;
}
