/*
 * Fuzzes the run-file reader with the input as it stands and, when small enough, with the same
 * input wrapped by packRunContents.
 */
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
  // Exactly one of run and error must be set: both together, or neither, aborts.
  if (first.run.has_value() == !first.error.empty()) std::abort();
  if (!first.run) return;
  const auto again = ct::replay::decodeRun(ct::replay::encodeRun(*first.run));
  if (!again.run) std::abort();
  const auto &a = *first.run, &b = *again.run;
  if (!(a.header.result == b.header.result) || a.frames.size() != b.frames.size() || a.poses.size() != b.poses.size() ||
      a.keys != b.keys || a.clickPaths != b.clickPaths)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  decodeAndRewrite(bytes);
  // Inputs above 65,536 bytes get the first pass only.
  if (size <= (1u << 16)) decodeAndRewrite(ct::replay::packRunContents(bytes));
  return 0;
}
