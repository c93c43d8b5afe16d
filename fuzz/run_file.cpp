#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/replay/RunFile.h"

namespace {

// Whatever the reader accepts must survive a write and a second read unchanged.
void decodeAndRewrite(std::string_view bytes) {
  const auto first = ct::replay::decodeRun(bytes);
  if (first.run.has_value() == !first.error.empty()) std::abort();
  if (!first.run) return;
  const auto again = ct::replay::decodeRun(ct::replay::encodeRun(*first.run));
  if (!again.run) std::abort();
  const auto &a = *first.run, &b = *again.run;
  if (!(a.header.result == b.header.result) || a.frames.size() != b.frames.size() || a.poses.size() != b.poses.size() ||
      a.keys != b.keys || a.clickPaths != b.clickPaths)
    std::abort();
}

// The input as the contents of a well-formed file, so the fuzzer reaches past the checksum.
std::string wrap(std::string_view body) {
  std::string file = "CTRN";
  auto put = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) file.push_back(static_cast<char>(v >> (8 * i)));
  };
  put(ct::replay::kRunFormat, 2);
  put(static_cast<std::uint32_t>(body.size()), 4);
  put(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))), 4);
  uLongf size = compressBound(static_cast<uLong>(body.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(body.data()),
                static_cast<uLong>(body.size()), 1) != Z_OK)
    return {};
  packed.resize(size);
  return file + packed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  decodeAndRewrite(bytes);
  if (size <= (1u << 16)) decodeAndRewrite(wrap(bytes));
  return 0;
}
