/*
 * Tests the PNG and JPEG codec from both sides: pictures it must turn into exact or nearly exact
 * RGBA, and input it must refuse. Valid input comes from the codec's own encoder or from the test
 * helpers, which write formats the encoder does not produce. Refusals cover size limits, a cap on
 * JPEG scans and a table of damaged files, and they are expected to give an error text and no
 * pixels. PNG results are compared exactly, JPEG ones within a tolerance.
 */
#include "platform/picture/PictureCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/picture/TestPictures.h"

namespace ct {
namespace {

using test::JpegSpec;

// With a start position of 0, rfind can match only at the beginning, so the rest of the text is
// not searched.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// JPEG is lossy: each channel of each pixel within `tolerance` of the expected colour.
void expectSolid(const Picture& picture, std::uint8_t r, std::uint8_t g, std::uint8_t b, int tolerance) {
  // These two checks keep the indexing below in range. A failed ASSERT leaves only this helper,
  // not the test that called it, and stops at the first bad pixel instead of reporting thousands.
  ASSERT_FALSE(picture.empty());
  ASSERT_EQ(picture.rgba.size(), static_cast<std::size_t>(picture.width) * picture.height * 4);
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
    ASSERT_NEAR(picture.rgba[i], r, tolerance) << "pixel " << i / 4;
    ASSERT_NEAR(picture.rgba[i + 1], g, tolerance) << "pixel " << i / 4;
    ASSERT_NEAR(picture.rgba[i + 2], b, tolerance) << "pixel " << i / 4;
    ASSERT_EQ(picture.rgba[i + 3], 255) << "pixel " << i / 4;
  }
}

// The pattern's alpha runs from 255 down to 56, so an encoder or decoder that premultiplied
// colours would lose precision and fail the comparison.
TEST(PngRoundTripTest, EncodedPicturesDecodeToTheSamePixels) {
  for (auto [width, height] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{257, 13}, std::pair{64, 300}}) {
    const Picture original = test::patternPicture(width, height);
    const auto encoded = encodePng(original);
    ASSERT_TRUE(encoded.ok()) << encoded.error;
    const auto decoded = decodePicture(encoded.bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.picture.width, width);
    EXPECT_EQ(decoded.picture.height, height);
    EXPECT_EQ(decoded.picture.rgba, original.rgba) << width << "x" << height;
  }
}

TEST(PngEncodeTest, PictureWithoutMatchingPixelsIsRefused) {
  EXPECT_FALSE(encodePng(Picture{}).ok());
  Picture shortOfPixels = test::patternPicture(4, 4);
  // Leaves 63 bytes where a 4x4 picture needs 4 * 4 * 4 = 64.
  shortOfPixels.rgba.pop_back();
  EXPECT_FALSE(encodePng(shortOfPixels).ok());
  EXPECT_TRUE(encodePng(shortOfPixels).bytes.empty());
}

class PngKindTest : public ::testing::TestWithParam<test::PngKind> {};

// Each sample carries the RGBA worked out while its file was written, so the expected pixels do
// not depend on the decoder.
TEST_P(PngKindTest, EveryColourTypeBecomesRgba) {
  const auto sample = test::writePngSample(GetParam());
  ASSERT_FALSE(sample.bytes.empty());
  const auto decoded = decodePng(sample.bytes);
  ASSERT_TRUE(decoded.ok()) << decoded.error;
  EXPECT_EQ(decoded.picture.width, 4);
  EXPECT_EQ(decoded.picture.height, 3);
  EXPECT_EQ(decoded.picture.rgba, sample.expected.rgba);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngKindTest,
                         ::testing::Values(test::PngKind::Grey, test::PngKind::Grey1Bit, test::PngKind::GreyAlpha,
                                           test::PngKind::PaletteWithTransparency, test::PngKind::Rgb16,
                                           test::PngKind::InterlacedRgba));

// Unsigned 32-bit fields, so that the largest side PNG allows, 0x7FFFFFFF, fits.
struct SizeCase {
  std::uint32_t width;
  std::uint32_t height;
};

class OversizePngTest : public ::testing::TestWithParam<SizeCase> {};

// The file has intact chunks but no pixel data to match its size. Getting "picture too large"
// rather than a data error shows that the size is checked before any pixels are read.
TEST_P(OversizePngTest, RefusedFromTheHeaderAlone) {
  const auto decoded = decodePicture(test::pngHeaderOnly(GetParam().width, GetParam().height));
  EXPECT_FALSE(decoded.ok());
  EXPECT_TRUE(startsWith(decoded.error, "picture too large")) << decoded.error;
  EXPECT_TRUE(decoded.picture.rgba.empty());
}

// The cases break different limits: 4097x1 has one side too long, while 4096x4096 has allowed
// sides but 16,777,216 pixels. 4000x4000 is exactly 16,000,000 and is refused too, so the pixel
// count must stay below that number.
INSTANTIATE_TEST_SUITE_P(Sizes, OversizePngTest,
                         ::testing::Values(SizeCase{5000, 10}, SizeCase{10, 5000}, SizeCase{4096, 4097},
                                           SizeCase{4097, 1}, SizeCase{4000, 4000}, SizeCase{4096, 4096},
                                           SizeCase{0x7FFFFFFF, 0x7FFFFFFF}));

TEST(PictureLimitsTest, LargestAcceptedSizesDecode) {
  // A full 4096 side, and the most pixels below 16 megapixels on such a side.
  for (auto [width, height] : {std::pair{4096, 1}, std::pair{1, 4096}, std::pair{4096, 3906}}) {
    const auto encoded = encodePng(test::solidPicture(width, height, 1, 2, 3, 4));
    ASSERT_TRUE(encoded.ok()) << encoded.error;
    const auto decoded = decodePicture(encoded.bytes);
    EXPECT_TRUE(decoded.ok()) << width << "x" << height << ": " << decoded.error;
    EXPECT_EQ(decoded.picture.width, width);
    EXPECT_EQ(decoded.picture.height, height);
  }
  // 4096 * 3906 = 15,998,976 stays under 16 million; one more row makes 16,003,072.
  EXPECT_EQ(checkPictureSize(4096, 3906, {}), "");
  EXPECT_NE(checkPictureSize(4096, 3907, {}), "");
}

TEST(JpegDecodeTest, ColourGreyAndCmykPicturesBecomeRgba) {
  JpegSpec colour;
  // Neither side is a multiple of the 8-pixel JPEG block, so the right and bottom blocks are only
  // partly used.
  colour.width = 33;
  colour.height = 17;
  auto decoded = decodePicture(test::writeJpeg(colour));
  ASSERT_TRUE(decoded.ok()) << decoded.error;
  EXPECT_EQ(decoded.picture.width, 33);
  EXPECT_EQ(decoded.picture.height, 17);
  expectSolid(decoded.picture, 200, 40, 90, 6);

  JpegSpec grey;
  grey.components = 1;
  // One stored value has to appear in all three colour channels. No colour conversion is involved,
  // hence the tighter tolerance.
  grey.fill[0] = 77;
  decoded = decodePicture(test::writeJpeg(grey));
  ASSERT_TRUE(decoded.ok()) << decoded.error;
  expectSolid(decoded.picture, 77, 77, 77, 2);

  // Adobe CMYK is stored inverted: 255 means no ink, so this is pure red.
  JpegSpec cmyk;
  cmyk.components = 4;
  // In the order C, M, Y, K: no cyan, full magenta, full yellow, no black. Red comes out as 255 *
  // 255 / 255 = 255, green and blue as 0 * 255 / 255 = 0.
  const std::uint8_t red[4] = {255, 0, 0, 255};
  std::copy(red, red + 4, cmyk.fill);
  decoded = decodePicture(test::writeJpeg(cmyk));
  ASSERT_TRUE(decoded.ok()) << decoded.error;
  expectSolid(decoded.picture, 255, 0, 0, 8);
}

class OversizeJpegTest : public ::testing::TestWithParam<SizeCase> {};

// Only the size in the frame header is changed; the compressed data still belongs to the small
// default picture. At 65500, the largest side libjpeg itself takes, the refusal has to come from
// the codec's own limit.
TEST_P(OversizeJpegTest, RefusedFromTheFrameHeader) {
  const auto jpeg = test::withJpegSize(test::writeJpeg(JpegSpec{}), static_cast<int>(GetParam().width),
                                       static_cast<int>(GetParam().height));
  // The helper returns an empty string when it finds no frame header, and decoding that would fail
  // for the wrong reason.
  ASSERT_FALSE(jpeg.empty());
  const auto decoded = decodePicture(jpeg);
  EXPECT_FALSE(decoded.ok());
  EXPECT_TRUE(startsWith(decoded.error, "picture too large")) << decoded.error;
}

INSTANTIATE_TEST_SUITE_P(Sizes, OversizeJpegTest,
                         ::testing::Values(SizeCase{5000, 10}, SizeCase{10, 5000}, SizeCase{4097, 4096},
                                           SizeCase{4000, 4000}, SizeCase{65500, 65500}));

struct ScanCase {
  int scans;
  bool accepted;
};

class JpegScanLimitTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(JpegScanLimitTest, AtMostAHundredScans) {
  JpegSpec spec;
  // The scan script written for this picture addresses a single component, so it has to be grey.
  spec.components = 1;
  spec.width = 24;
  spec.height = 24;
  spec.fill[0] = 120;
  spec.scans = GetParam().scans;
  const auto jpeg = test::writeJpeg(spec);
  ASSERT_FALSE(jpeg.empty());
  const auto decoded = decodePicture(jpeg);
  EXPECT_EQ(decoded.ok(), GetParam().accepted) << decoded.error;
  if (GetParam().accepted) {
    expectSolid(decoded.picture, 120, 120, 120, 3);
  } else {
    EXPECT_EQ(decoded.error, "JPEG has more than 100 scans");
    EXPECT_TRUE(decoded.picture.rgba.empty());
  }
}

// The helper's script can make 65 to 128 scans, so both ends are covered along with the two sides
// of the limit, 100 and 101.
INSTANTIATE_TEST_SUITE_P(Scans, JpegScanLimitTest,
                         ::testing::Values(ScanCase{65, true}, ScanCase{100, true}, ScanCase{101, false},
                                           ScanCase{128, false}));

struct DamageCase {
  const char* name;
  std::string bytes;
};

// The kept length is rounded down, so any fraction below 1 removes at least one byte from
// non-empty input.
std::string cut(std::string bytes, double keep) { return bytes.substr(0, static_cast<std::size_t>(bytes.size() * keep)); }

// XOR with a non-zero mask changes the byte whatever its value was. The position must lie inside
// the string.
std::string flipped(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
  return bytes;
}

std::vector<DamageCase> damagedPictures() {
  const std::string png = encodePng(test::patternPicture(40, 30)).bytes;
  JpegSpec spec;
  spec.width = 64;
  spec.height = 64;
  const std::string jpeg = test::writeJpeg(spec);
  JpegSpec progressive = spec;
  progressive.components = 1;
  progressive.scans = 70;
  const std::string progressiveJpeg = test::writeJpeg(progressive);
  // The PNG offsets follow the file layout. The signature takes 8 bytes, the header chunk's length
  // and type 8 more and its data 13, so its checksum starts at byte 29. Keeping 20 bytes stops
  // right after the width. The closing chunk is 12 bytes long: length, type and checksum, with no
  // data.
  return {
      {"empty", ""},
      {"not a picture", "GIF89a and then some bytes"},
      {"png signature only", png.substr(0, 8)},
      {"png cut inside the header", png.substr(0, 20)},
      {"png cut inside the pixels", cut(png, 0.6)},
      {"png without its end", png.substr(0, png.size() - 12)},
      {"png with a broken header checksum", flipped(png, 29)},
      {"png with broken pixel data", flipped(png, png.size() / 2)},
      {"png of zero width", test::pngHeaderOnly(0, 10)},
      {"png header without pixel data", test::pngHeaderOnly(10, 10)},
      {"jpeg start only", jpeg.substr(0, 3)},
      {"jpeg cut inside the tables", cut(jpeg, 0.2)},
      {"jpeg cut inside the pixels", cut(jpeg, 0.8)},
      {"progressive jpeg cut between scans", cut(progressiveJpeg, 0.7)},
      {"jpeg of zero height", test::withJpegSize(jpeg, 64, 0)},
  };
}

// Decoders can fail after some rows are already done, so the test also insists that no partial
// picture is handed out.
TEST(DamagedPictureTest, EveryDamageIsAnErrorWithoutPixels) {
  for (const auto& damage : damagedPictures()) {
    const auto decoded = decodePicture(damage.bytes);
    EXPECT_FALSE(decoded.ok()) << damage.name;
    EXPECT_FALSE(decoded.error.empty()) << damage.name;
    EXPECT_TRUE(decoded.picture.rgba.empty()) << damage.name;
    EXPECT_TRUE(decoded.picture.empty()) << damage.name;
  }
}

// Both files are first shown to be valid for their own decoder, so the refusals can only be about
// the format.
TEST(DamagedPictureTest, ExplicitDecodersRefuseTheOtherFormat) {
  const std::string png = encodePng(test::patternPicture(4, 4)).bytes;
  const std::string jpeg = test::writeJpeg(JpegSpec{});
  EXPECT_TRUE(decodePng(png).ok());
  EXPECT_TRUE(decodeJpeg(jpeg).ok());
  EXPECT_FALSE(decodePng(jpeg).ok());
  EXPECT_FALSE(decodeJpeg(png).ok());
}

}  // namespace
}  // namespace ct
