// Feeds arbitrary bytes to the WAV reader. Besides crashes and sanitizer reports, it checks
// that a refused file says why and that a read one has a sane rate and samples in [-1, 1].
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/audio/WavReader.h"
#include "runtime/Audio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto clip = ct::decodeWav(std::span<const std::uint8_t>(data, size), "fuzz", error);
  if (!clip) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (clip->sampleRate <= 0 || clip->sampleRate > 192000 || clip->samples.size() > size) std::abort();
  for (float s : clip->samples)
    if (!(s >= -1.0f && s <= 1.0f)) std::abort();
  return 0;
}
