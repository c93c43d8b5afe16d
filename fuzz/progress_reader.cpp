#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/progress/ProgressCodec.h"

// Whatever the reader accepts must survive a write and a second read unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto first = ct::decodeLevelData(std::string_view(reinterpret_cast<const char*>(data), size));
  if (first.data.has_value() == !first.error.empty()) std::abort();
  if (!first.data) return 0;
  const auto again = ct::decodeLevelData(ct::encodeLevelData(*first.data));
  if (!again.data || !(*again.data == *first.data)) std::abort();
  return 0;
}
