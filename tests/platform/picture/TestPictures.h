#pragma once
#include <cstdint>
#include <string>

#include "runtime/Picture.h"

// Pictures made in code for the codec, cache and download tests.
namespace ct::test {

// A deterministic pattern where every channel, alpha included, varies.
Picture patternPicture(int width, int height);
Picture solidPicture(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

struct JpegSpec {
  int width = 16;
  int height = 16;
  int components = 3;  // 1 grey, 3 colour, 4 CMYK (with the Adobe marker libjpeg writes)
  std::uint8_t fill[4] = {200, 40, 90, 255};  // one solid colour, in the components' order
  int scans = 0;        // 0 = baseline; 65 to 128 = a progressive grey picture with exactly this many scans
};

// Written with libjpeg; empty when libjpeg refused the settings.
std::string writeJpeg(const JpegSpec& spec);

// Overwrites width and height in the first start-of-frame segment.
std::string withJpegSize(std::string jpeg, int width, int height);

// Signature, an IHDR of the given size (8-bit RGBA), an empty IDAT and IEND, all with valid CRCs.
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height);

enum class PngKind { Grey, GreyAlpha, PaletteWithTransparency, Rgb16, InterlacedRgba, Grey1Bit };

// A 4x3 picture of the given kind written with libpng, and the RGBA a decoder must produce.
struct PngSample {
  std::string bytes;
  Picture expected;
};
PngSample writePngSample(PngKind kind);

std::uint32_t crc32(const std::string& bytes);

}  // namespace ct::test
