/*
 * Turns the bytes of a WAV file into a mono clip of float samples. readWav loads the file within a
 * size limit and passes it to decodeWav, which walks the chunks in file order, remembers the
 * format and returns as soon as it has converted the data chunk. The format must therefore come
 * before the data, and chunks of other kinds are stepped over.
 */
#include "platform/audio/WavReader.h"

#include <cstring>

#include "runtime/Audio.h"
#include "runtime/AtomicFile.h"

namespace ct {
namespace {

constexpr std::size_t kMaxFile = 16u << 20;

std::uint32_t u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// 8-bit samples are unsigned around 128, 16-bit ones signed. Both land in -1 up to just under 1:
// byte 0 gives -1, byte 255 gives 127/128.
float sampleAt(const std::uint8_t* p, int bits) {
  if (bits == 8) return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
  return static_cast<float>(static_cast<std::int16_t>(u16(p))) / 32768.0f;
}

}  // namespace

std::shared_ptr<AudioClip> decodeWav(std::span<const std::uint8_t> bytes, std::string name, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return nullptr;
  }
  int channels = 0, bits = 0;
  std::uint32_t rate = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + at;
    // Cannot wrap, since the loop condition guarantees the 8 header bytes.
    const std::size_t remaining = bytes.size() - at - 8;
    std::size_t size = u32(chunk + 4);
    const bool isData = std::memcmp(chunk, "data", 4) == 0;
    // A writer that could not seek back leaves the data size unset: the data runs to the end.
    if (isData && size > remaining) size = remaining;
    if (size > remaining) {
      error = "a chunk runs past the end of the file";
      return nullptr;
    }
    const std::uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) {
        error = "the format chunk is too short";
        return nullptr;
      }
      if (u16(body) != 1) {
        error = "not PCM";
        return nullptr;
      }
      channels = u16(body + 2);
      rate = u32(body + 4);
      bits = u16(body + 14);
      // Passing this check also means the frame size used as a divisor below is never 0, and that
      // channels == 0 can stand for "no format seen yet".
      if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate == 0 || rate > 192000) {
        error = "unsupported format: " + std::to_string(channels) + " channels, " + std::to_string(bits) + " bits, " +
                std::to_string(rate) + " Hz";
        return nullptr;
      }
    } else if (isData) {
      if (channels == 0) {
        error = "the data comes before the format";
        return nullptr;
      }
      auto clip = std::make_shared<AudioClip>();
      clip->name = std::move(name);
      clip->sampleRate = static_cast<int>(rate);
      const std::size_t frame = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
      // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo, 4 bytes a
      // frame, give 2 frames.
      const std::size_t frames = size / frame;
      clip->samples.reserve(frames);
      for (std::size_t i = 0; i < frames; ++i) {
        const std::uint8_t* p = body + i * frame;
        float v = sampleAt(p, bits);
        if (channels == 2) v = (v + sampleAt(p + bits / 8, bits)) / 2;
        clip->samples.push_back(v);
      }
      return clip;
    }
    // A 5-byte chunk moves on by 8 + 5 + 1 = 14. A missing final pad byte only puts `at` past the
    // end, which stops the loop.
    at += 8 + size + (size & 1);  // chunks are padded to an even length
  }
  error = channels == 0 ? "no format chunk" : "no data chunk";
  return nullptr;
}

std::shared_ptr<AudioClip> readWav(const std::filesystem::path& path, std::string& error) {
  auto bytes = readFileBounded(path, kMaxFile);
  if (!bytes) {
    error = "missing, unreadable or over 16777216 bytes";
    return nullptr;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  return decodeWav({data, bytes->size()}, path.stem().string(), error);
}

}  // namespace ct
