/*
 * Builds the pictures and encoded files the picture tests feed to the codec, fit and cache. It
 * drives libpng and libjpeg directly, or assembles PNG chunks by hand, to get files with chosen
 * colour types, scan counts and claimed sizes. Both libraries report errors by a long jump, so the
 * compress functions hold only plain locals, while their callers own the buffers and clean up
 * whether or not writing worked. The file writers return empty bytes on failure, which tests can
 * check before decoding.
 */
#include "platform/picture/TestPictures.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace ct::test {
namespace {

// PNG stores its numbers with the highest byte first: 13 becomes 00 00 00 0D.
void appendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The length counts the data alone, while the checksum covers type and data together. The type
// must have at least four characters.
void appendChunk(std::string& out, const char* type, const std::string& data) {
  appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  appendBigEndian(out, crc32(typed));
}

struct JpegWriteErrors {
  // Must stay the first member: the error handler gets a pointer to the manager and casts it back
  // to the whole struct.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return, and its default handler ends the process.
[[noreturn]] void onJpegWriteError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegWriteErrors*>(cinfo->err)->jump, 1);
}

// Only plain locals here: libjpeg errors jump back into this frame.
bool compressJpeg(jpeg_compress_struct* cinfo, JpegWriteErrors* errors, const JpegSpec* spec,
                  const jpeg_scan_info* script, int scriptLength, const unsigned char* pixels, unsigned char** out,
                  unsigned long* outSize) {
  // Returns 0 when set up and 1 after an error jump. It has to come before the first libjpeg call
  // that can fail. The jump runs no destructors, which is why vectors and strings live in the
  // caller.
  if (setjmp(errors->jump)) return false;
  jpeg_create_compress(cinfo);
  // libjpeg allocates the buffer with malloc, and the caller frees it.
  jpeg_mem_dest(cinfo, out, outSize);
  cinfo->image_width = static_cast<JDIMENSION>(spec->width);
  cinfo->image_height = static_cast<JDIMENSION>(spec->height);
  cinfo->input_components = spec->components;
  cinfo->in_color_space = spec->components == 1 ? JCS_GRAYSCALE : spec->components == 4 ? JCS_CMYK : JCS_RGB;
  // Needs the input colour space set above. It also resets the quality and the scan script, so
  // both have to be set after it.
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, 95, TRUE);
  if (script) {
    // libjpeg keeps this pointer, so the script must stay alive until compression is finished.
    cinfo->scan_info = script;
    cinfo->num_scans = scriptLength;
  }
  jpeg_start_compress(cinfo, TRUE);
  const std::size_t stride = static_cast<std::size_t>(spec->width) * static_cast<std::size_t>(spec->components);
  while (cinfo->next_scanline < cinfo->image_height) {
    // next_scanline is advanced by the write call, so the loop needs no counter of its own. The
    // cast is there because libjpeg's row type is not const.
    JSAMPROW row = const_cast<unsigned char*>(pixels) + cinfo->next_scanline * stride;
    jpeg_write_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_compress(cinfo);
  return true;
}

// DC first at half precision, every AC coefficient alone, then refinements: 65 + refined scans.
std::vector<jpeg_scan_info> progressiveScript(int scans) {
  // Meant for 65 to 128 scans, since only the 63 AC coefficients can be refined one by one.
  const int refined = scans - 65;
  std::vector<jpeg_scan_info> script;
  auto add = [&](int ss, int se, int ah, int al) {
    jpeg_scan_info scan{};
    scan.comps_in_scan = 1;
    scan.component_index[0] = 0;
    scan.Ss = ss;
    scan.Se = se;
    scan.Ah = ah;
    scan.Al = al;
    script.push_back(scan);
  };
  add(0, 0, 0, 1);
  // A refined coefficient leaves out its lowest bit here and sends it in a later scan, so the
  // first passes must come before the refinements. For 70 scans, refined is 5: 1 DC + 63 AC + 1 DC
  // refinement + 5 AC refinements = 70.
  for (int k = 1; k <= 63; ++k) add(k, k, 0, k <= refined ? 1 : 0);
  add(0, 0, 1, 0);
  for (int k = 1; k <= refined; ++k) add(k, k, 1, 0);
  return script;
}

struct PngWriteErrors {
  std::jmp_buf jump;
};

// libpng requires its error handler not to return. The struct arrives as the error pointer given
// at creation, so its layout is free.
void onPngWriteError(png_structp png, png_const_charp) {
  std::longjmp(static_cast<PngWriteErrors*>(png_get_error_ptr(png))->jump, 1);
}

void appendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Passing null instead would select libpng's default flush, which treats the output pointer as a
// FILE.
void noFlush(png_structp) {}

struct PngWriteSpec {
  int colorType;
  int bitDepth;
  int interlace;
  const png_color* palette;
  int paletteSize;
  const png_byte* transparency;
  int transparencySize;
};

bool compressPng(png_structp png, png_infop info, PngWriteErrors* errors, const PngWriteSpec* spec, png_bytepp rows,
                 std::string* out) {
  if (setjmp(errors->jump)) return false;
  png_set_write_fn(png, out, appendToString, noFlush);
  // The header comes first because the palette and transparency calls depend on it. The size is
  // fixed at 4x3, and the rows built by writePngSample must match it.
  png_set_IHDR(png, info, 4, 3, spec->bitDepth, spec->colorType, spec->interlace, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (spec->palette) png_set_PLTE(png, info, spec->palette, spec->paletteSize);
  if (spec->transparency) png_set_tRNS(png, info, spec->transparency, spec->transparencySize, nullptr);
  png_write_info(png, info);
  // Also runs the seven passes of an interlaced picture, so the caller supplies plain full rows in
  // either case.
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  // Read as unsigned char, because a negative char would be sign-extended and disturb the upper
  // bits of the register.
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // 0 - (crc & 1) is all ones when the lowest bit is set and zero otherwise, so the polynomial
    // is applied without a branch. Empty input gives 0.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

Picture patternPicture(int width, int height) {
  Picture picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      auto* p = &picture.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      // Each channel follows its own formula, so swapped channels, rows or columns show up. At x =
      // 2, y = 1 the pixel is 15, 19, 15, 252. Colours wrap at 256; alpha stays between 56 and
      // 255.
      p[0] = static_cast<std::uint8_t>(x * 7 + y);
      p[1] = static_cast<std::uint8_t>(y * 13 + x * 3);
      p[2] = static_cast<std::uint8_t>((x ^ y) * 5);
      p[3] = static_cast<std::uint8_t>(255 - (x + y) % 200);
    }
  return picture;
}

Picture solidPicture(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  Picture picture{width, height, {}};
  for (int i = 0; i < width * height; ++i) picture.rgba.insert(picture.rgba.end(), {r, g, b, a});
  return picture;
}

std::string writeJpeg(const JpegSpec& spec) {
  std::vector<unsigned char> pixels;
  // Takes only as many fill values as there are components, so a grey picture uses just the first.
  for (int i = 0; i < spec.width * spec.height; ++i) pixels.insert(pixels.end(), spec.fill, spec.fill + spec.components);
  std::vector<jpeg_scan_info> script;
  if (spec.scans > 0) script = progressiveScript(spec.scans);
  JpegWriteErrors errors{};
  jpeg_compress_struct cinfo{};
  cinfo.err = jpeg_std_error(&errors.manager);
  // Has to follow jpeg_std_error, which fills in the whole manager, including this handler.
  errors.manager.error_exit = onJpegWriteError;
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  const bool written = compressJpeg(&cinfo, &errors, &spec, script.empty() ? nullptr : script.data(),
                                    static_cast<int>(script.size()), pixels.data(), &out, &outSize);
  // The bytes are copied out before the buffer is freed. A failed write may leave a partial
  // buffer, which is dropped in favour of an empty string.
  std::string bytes = written && out ? std::string(reinterpret_cast<char*>(out), outSize) : std::string();
  jpeg_destroy_compress(&cinfo);
  std::free(out);
  return bytes;
}

std::string withJpegSize(std::string jpeg, int width, int height) {
  // Starts behind the two-byte start marker and looks for a baseline, extended or progressive
  // frame header. After the marker come two length bytes and one precision byte, so the height is
  // at i + 5 and the width at i + 7, high byte first: 5000 is stored as 13 88. The bound keeps
  // these writes inside the string.
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
    if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC1 || marker == 0xC2)) {
      jpeg[i + 5] = static_cast<char>(height >> 8);
      jpeg[i + 6] = static_cast<char>(height & 0xFF);
      jpeg[i + 7] = static_cast<char>(width >> 8);
      jpeg[i + 8] = static_cast<char>(width & 0xFF);
      return jpeg;
    }
  }
  return {};
}

std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  appendBigEndian(header, width);
  appendBigEndian(header, height);
  // The explicit length is needed because the literal contains zero bytes.
  header += std::string("\x08\x06\x00\x00\x00", 5);
  appendChunk(png, "IHDR", header);
  // The same eight bytes whatever size the header claims, so a huge picture costs nothing to
  // build. The chunk checksums are correct, which leaves the size and the lack of pixels as the
  // only things to object to.
  appendChunk(png, "IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
  appendChunk(png, "IEND", "");
  return png;
}

PngSample writePngSample(PngKind kind) {
  static const png_color palette[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  // Shorter than the palette on purpose: PNG treats entries without an alpha value as opaque, so
  // index 2 must decode to 255.
  static const png_byte paletteAlpha[2] = {0, 128};
  PngWriteSpec spec{PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, nullptr, 0, nullptr, 0};
  int channels = 1;
  switch (kind) {
    case PngKind::Grey: break;
    case PngKind::Grey1Bit: spec.bitDepth = 1; break;
    case PngKind::GreyAlpha: spec.colorType = PNG_COLOR_TYPE_GRAY_ALPHA; channels = 2; break;
    case PngKind::PaletteWithTransparency:
      spec = {PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, palette, 3, paletteAlpha, 2};
      break;
    case PngKind::Rgb16: spec.colorType = PNG_COLOR_TYPE_RGB; spec.bitDepth = 16; channels = 3; break;
    case PngKind::InterlacedRgba:
      spec.colorType = PNG_COLOR_TYPE_RGBA; spec.interlace = PNG_INTERLACE_ADAM7; channels = 4;
      break;
  }
  PngSample sample;
  sample.expected = Picture{4, 3, {}};
  const int bytesPerSample = spec.bitDepth == 16 ? 2 : 1;
  // One byte per sample is more than the 1-bit kind needs; its four pixels share the first byte of
  // the row.
  std::vector<std::vector<png_byte>> rows(3, std::vector<png_byte>(static_cast<std::size_t>(4 * channels * bytesPerSample)));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      const int i = y * 4 + x;
      std::uint8_t rgba[4] = {0, 0, 0, 255};
      png_byte* p = rows[y].data();
      if (kind == PngKind::Grey1Bit) {
        const bool on = (i % 3) == 0;
        // The leftmost pixel is the highest bit. In row 0 pixels 0 and 3 are on, giving 0x80 |
        // 0x10 = 0x90.
        if (on) p[0] |= static_cast<png_byte>(0x80 >> x);
        rgba[0] = rgba[1] = rgba[2] = on ? 255 : 0;
      } else if (kind == PngKind::PaletteWithTransparency) {
        const int index = i % 3;
        p[x] = static_cast<png_byte>(index);
        rgba[0] = palette[index].red;
        rgba[1] = palette[index].green;
        rgba[2] = palette[index].blue;
        rgba[3] = index < 2 ? paletteAlpha[index] : 255;
      } else {
        for (int c = 0; c < channels; ++c) {
          // Wraps at 256 for the last pixels: i = 11 and c = 3 make 370, stored as 114. The lambda
          // below repeats the formula for the expected pixel, so the two must change together.
          const auto value = static_cast<std::uint8_t>(i * 20 + c * 50);
          if (bytesPerSample == 2) {
            // 16-bit PNG samples are stored high byte first, so the value that survives the
            // reduction goes here.
            p[(x * channels + c) * 2] = value;
            p[(x * channels + c) * 2 + 1] = 0x7F;  // low byte dropped when reduced to 8 bits
          } else {
            p[x * channels + c] = value;
          }
        }
        const auto value = [&](int c) { return static_cast<std::uint8_t>(i * 20 + c * 50); };
        // Grey kinds spread one sample over red, green and blue; a second sample is alpha.
        // Otherwise samples map straight to channels, and alpha stays 255 when there are only
        // three.
        if (channels <= 2) {
          rgba[0] = rgba[1] = rgba[2] = value(0);
          if (channels == 2) rgba[3] = value(1);
        } else {
          for (int c = 0; c < channels; ++c) rgba[c] = value(c);
        }
      }
      sample.expected.rgba.insert(sample.expected.rgba.end(), rgba, rgba + 4);
    }
  std::vector<png_bytep> rowPointers;
  // The pointers go into the row buffers, so rows must not be resized from here until the file is
  // written.
  for (auto& row : rows) rowPointers.push_back(row.data());
  PngWriteErrors errors{};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, onPngWriteError, nullptr);
  png_infop info = png_create_info_struct(png);
  // Output is appended piece by piece, so an error can leave half a file behind; clearing it turns
  // that into a plain empty result.
  if (!compressPng(png, info, &errors, &spec, rowPointers.data(), &sample.bytes)) sample.bytes.clear();
  png_destroy_write_struct(&png, &info);
  return sample;
}

}  // namespace ct::test
