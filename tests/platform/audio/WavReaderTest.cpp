/*
 * Builds small WAV files in memory and checks what decodeWav makes of them. The helpers stack up:
 * put16 and put32 write numbers, format and pcm16 make chunk bodies, chunk adds the header and
 * padding, and riff wraps the chunks into a file. Two parameterized suites then run tables of
 * files, one expecting exact samples and the other a null clip with an exact error text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/WavReader.h"
#include "runtime/Audio.h"

namespace ct::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// RIFF numbers are little-endian, so the low byte goes first: 22050, or 0x5622, becomes 22 56 00
// 00.
void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The default of `declared` means "write the real size"; another value puts a false size in the
// header. The padding byte after an odd body is not counted in the size, as RIFF requires.
void chunk(Bytes& b, const char* id, const Bytes& body, std::uint32_t declared = 0xFFFFFFFEu) {
  // Copies four characters whatever the string holds, so a shorter id needs its trailing space, as
  // in "fmt ".
  b.insert(b.end(), id, id + 4);
  put32(b, declared == 0xFFFFFFFEu ? static_cast<std::uint32_t>(body.size()) : declared);
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() & 1) b.push_back(0);
}
Bytes format(std::uint16_t kind, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  Bytes f;
  put16(f, kind);
  put16(f, channels);
  put32(f, rate);
  // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
  put32(f, rate * channels * bits / 8);
  put16(f, static_cast<std::uint16_t>(channels * bits / 8));
  put16(f, bits);
  return f;
}
Bytes pcm16(std::initializer_list<std::int16_t> values) {
  Bytes d;
  for (auto v : values) put16(d, static_cast<std::uint16_t>(v));
  return d;
}
Bytes riff(const std::vector<std::pair<const char*, Bytes>>& chunks) {
  Bytes body{'W', 'A', 'V', 'E'};
  for (const auto& [id, content] : chunks) chunk(body, id, content);
  Bytes out{'R', 'I', 'F', 'F'};
  // The size covers "WAVE" and the chunks but not the eight bytes of "RIFF" and the size itself.
  put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

struct Good {
  const char* name;
  Bytes file;
  int rate;
  std::vector<float> samples;
};

class WavDecodes : public ::testing::TestWithParam<Good> {};

TEST_P(WavDecodes, IntoTheClipsSamples) {
  std::string error;
  auto clip = decodeWav(GetParam().file, "voice", error);
  // Must stop the test here, because the lines below dereference the clip.
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->name, "voice");
  EXPECT_EQ(clip->sampleRate, GetParam().rate);
  ASSERT_EQ(clip->samples.size(), GetParam().samples.size());
  for (std::size_t i = 0; i < clip->samples.size(); ++i) EXPECT_FLOAT_EQ(clip->samples[i], GetParam().samples[i]) << i;
}

// The data chunk is added after riff() has written its size, so the outer size also leaves it out:
// it says 28, for "WAVE" and the 24-byte format chunk. The clip must decode all the same.
Bytes unsetDataSize() {
  Bytes b = riff({{"fmt ", format(1, 1, 22050, 16)}});
  chunk(b, "data", pcm16({16384, -32768}), 0xFFFFFFFFu);
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Files, WavDecodes,
    ::testing::Values(
        Good{"Mono16", riff({{"fmt ", format(1, 1, 22050, 16)}, {"data", pcm16({0, 16384, -32768, 32767})}}), 22050,
             {0.0f, 0.5f, -1.0f, 32767.0f / 32768}},
        Good{"Unsigned8", riff({{"fmt ", format(1, 1, 8000, 8)}, {"data", Bytes{128, 192, 0}}}), 8000,
             {0.0f, 0.5f, -1.0f}},
        Good{"StereoMixedDown", riff({{"fmt ", format(1, 2, 44100, 16)}, {"data", pcm16({16384, 0, -16384, -16384})}}),
             44100, {0.25f, -0.5f}},
        // An odd-sized chunk before the data is padded to an even length.
        Good{"PaddedChunkSkipped",
             riff({{"fmt ", format(1, 1, 22050, 16)}, {"LIST", Bytes{'a', 'b', 'c'}}, {"data", pcm16({8192})}}), 22050,
             {0.25f}},
        // A writer that streamed the file leaves the data size unset: the data runs to the end.
        Good{"UnsetDataSize", unsetDataSize(), 22050, {0.5f, -1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Bad {
  const char* name;
  Bytes file;
  const char* error;
};

class WavRefuses : public ::testing::TestWithParam<Bad> {};

TEST_P(WavRefuses, AndSaysWhy) {
  std::string error;
  EXPECT_EQ(decodeWav(GetParam().file, "voice", error), nullptr);
  EXPECT_EQ(error, GetParam().error);
}

// The header claims 4000 bytes while 16 follow.
Bytes overrunningFormat() {
  Bytes b = riff({});
  chunk(b, "fmt ", format(1, 1, 22050, 16), 4000);
  return b;
}

// The data in the unsupported formats is a whole number of frames, such as 12 bytes for one frame
// of six 16-bit channels, so that the format is what gets refused. "ShortFormat" has 10 bytes
// where format() writes 16.
INSTANTIATE_TEST_SUITE_P(
    Files, WavRefuses,
    ::testing::Values(
        Bad{"Empty", {}, "not a RIFF WAVE file"},
        Bad{"NotRiff", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF WAVE file"},
        Bad{"FloatSamples", riff({{"fmt ", format(3, 1, 22050, 32)}, {"data", Bytes(8, 0)}}), "not PCM"},
        Bad{"TwentyFourBits", riff({{"fmt ", format(1, 1, 22050, 24)}, {"data", Bytes(6, 0)}}),
            "unsupported format: 1 channels, 24 bits, 22050 Hz"},
        Bad{"SixChannels", riff({{"fmt ", format(1, 6, 22050, 16)}, {"data", Bytes(12, 0)}}),
            "unsupported format: 6 channels, 16 bits, 22050 Hz"},
        Bad{"ShortFormat", riff({{"fmt ", Bytes(10, 0)}}), "the format chunk is too short"},
        Bad{"DataBeforeFormat", riff({{"data", pcm16({1})}, {"fmt ", format(1, 1, 22050, 16)}}),
            "the data comes before the format"},
        Bad{"ChunkOverrun", overrunningFormat(), "a chunk runs past the end of the file"},
        Bad{"NoData", riff({{"fmt ", format(1, 1, 22050, 16)}}), "no data chunk"},
        Bad{"NoFormat", riff({{"LIST", Bytes{1, 2}}}), "no format chunk"}),
    [](const auto& info) { return std::string(info.param.name); });

// One message covers each cause of a failed read; the limit in it is 16 MiB.
TEST(WavFile, AMissingFileSaysSo) {
  std::string error;
  EXPECT_EQ(readWav("/nonexistent/voice.wav", error), nullptr);
  EXPECT_EQ(error, "missing, unreadable or over 16777216 bytes");
}

}  // namespace
}  // namespace ct::test
