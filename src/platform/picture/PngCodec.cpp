/*
 * Converts between PNG bytes in memory and 8-bit RGBA pictures through libpng. Decoding checks the
 * size in the raw header, lets libpng read the header and set up the conversion to RGBA, checks
 * the resulting layout, and only then allocates pixels and reads the rows. Encoding checks the
 * pixel count, points libpng at the picture's rows and collects the output in a string. When
 * libpng fails, its message lands in an error buffer owned by the caller, which puts it into the
 * result.
 */
#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/picture/PictureCodec.h"

// libpng reports errors by longjmp back to the last setjmp. Every function below that
// calls setjmp keeps only trivially destructible locals, and all C++ objects (pixels,
// row tables, output text) live in the callers, so a jump never skips a destructor.
namespace ct {
namespace {

constexpr std::size_t errorTextSize = 256;

struct PngErrorText {
  char text[errorTextSize] = {};
};

// libpng requires that an error handler does not return, hence the jump. The message is copied
// first, cut to 255 characters plus the terminator, because it may live in a stack frame the jump
// abandons.
void onPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngErrorText*>(png_get_error_ptr(png));
  std::snprintf(error->text, errorTextSize, "%s", message);
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

struct PngSource {
  const unsigned char* data;
  std::size_t size;
  std::size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // The offset never passes the size, so this subtraction cannot wrap, whereas offset + length
  // could. png_error does not return, so the copy below runs only when enough bytes remain.
  if (length > source->size - source->offset) png_error(png, "unexpected end of data");
  std::memcpy(out, source->data + source->offset, length);
  source->offset += length;
}

struct PngLayout {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  png_size_t rowBytes = 0;
  int bitDepth = 0;
  int channels = 0;
};

// The order matters: the conversions depend on the colour type read by png_read_info, and
// png_read_update_info must follow them so that the layout describes the converted rows, not the
// stored ones.
bool readPngHeader(png_structp png, png_infop info, PngLayout* layout) {
  // The jump target is valid only while the function that set it is running, so each group of
  // libpng calls sets its own.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (bitDepth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (transparency) png_set_tRNS_to_alpha(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Pictures with neither an alpha channel nor a tRNS chunk get an opaque fourth byte. The others
  // already have their alpha, so all end with four channels.
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !transparency) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  // Lets png_read_image run every pass of an interlaced picture.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  layout->width = png_get_image_width(png, info);
  layout->height = png_get_image_height(png, info);
  layout->rowBytes = png_get_rowbytes(png, info);
  layout->bitDepth = png_get_bit_depth(png, info);
  layout->channels = png_get_channels(png, info);
  return true;
}

bool readPngRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  // Reads on to the end of the file, so a PNG cut off after its last row is still refused.
  png_read_end(png, nullptr);
  return true;
}

std::uint32_t bigEndian32(const unsigned char* p) {
  // Widening before the shift keeps a first byte of 0x80 or more out of an int's sign bit. Bytes
  // 00 00 10 00 give 4096.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Frees libpng's state on every return path, including when only the first of the two structures
  // was created.
  ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriter() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

struct PngSink {
  std::string* out;
};

void writeToString(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  bool appended = true;
  // An exception must not unwind through libpng's C frames, so it is caught here. png_error is
  // called after the handler has ended, since jumping out of a catch block would leave the
  // exception unfinished.
  try {
    sink->out->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}

// The string receives each write directly, so nothing waits to be flushed. A null flush function
// would make libpng fall back to its default, which treats the sink as a FILE.
void flushNothing(png_structp) {}

bool writePngImage(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

PictureDecodeResult decodePng(std::string_view bytes, const PictureLimits& limits) {
  PictureDecodeResult result;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // The size sits in the first chunk, which must be IHDR: check it before libpng allocates rows.
  if (bytes.size() < 8 + 8 + 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
    result.error = "damaged PNG: no header";
    return result;
  }
  // The 8-byte signature, 4-byte chunk length and 4-byte type put the width at byte 16 and the
  // height at byte 20.
  if (auto tooLarge = checkPictureSize(bigEndian32(data + 16), bigEndian32(data + 20), limits); !tooLarge.empty()) {
    result.error = std::move(tooLarge);
    return result;
  }
  PngErrorText error;
  PngReader reader;
  reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
  if (reader.png) reader.info = png_create_info_struct(reader.png);
  // info also stays null when the first structure could not be made, so one test covers both.
  if (!reader.info) {
    result.error = "PNG decoder could not start";
    return result;
  }
  png_set_user_limits(reader.png, static_cast<png_uint_32>(limits.maxSide), static_cast<png_uint_32>(limits.maxSide));
  // These limits bound what extra chunks can make libpng store, and must be set before the header
  // is read.
  png_set_chunk_cache_max(reader.png, 128);
  png_set_chunk_malloc_max(reader.png, 4 * 1024 * 1024);
  PngSource source{data, bytes.size(), 0};
  png_set_read_fn(reader.png, &source, readFromMemory);

  PngLayout layout;
  if (!readPngHeader(reader.png, reader.info, &layout)) {
    result.error = std::string("damaged PNG: ") + error.text;
    return result;
  }
  if (auto tooLarge = checkPictureSize(layout.width, layout.height, limits); !tooLarge.empty()) {
    result.error = std::move(tooLarge);
    return result;
  }
  // The buffer below has width * 4 bytes per row, so a wider converted row would make libpng write
  // past its end.
  if (layout.bitDepth != 8 || layout.channels != 4 || layout.rowBytes != png_size_t{layout.width} * 4) {
    result.error = "PNG could not be converted to RGBA";
    return result;
  }
  // The pixels stay local until every row has been read, so a failure halfway returns an error and
  // no picture.
  std::vector<std::uint8_t> pixels(std::size_t{layout.width} * layout.height * 4);
  std::vector<png_bytep> rows(layout.height);
  for (png_uint_32 y = 0; y < layout.height; ++y) rows[y] = pixels.data() + std::size_t{y} * layout.rowBytes;
  if (!readPngRows(reader.png, rows.data())) {
    result.error = std::string("damaged PNG: ") + error.text;
    return result;
  }
  result.picture.width = static_cast<int>(layout.width);
  result.picture.height = static_cast<int>(layout.height);
  result.picture.rgba = std::move(pixels);
  return result;
}

PngEncodeResult encodePng(const Picture& picture) {
  PngEncodeResult result;
  // libpng gets only row pointers and trusts the dimensions, so a buffer shorter than width *
  // height * 4 would be read past its end.
  if (picture.empty() ||
      picture.rgba.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4) {
    result.error = "picture has no pixels or a wrong pixel count";
    return result;
  }
  PngErrorText error;
  PngWriter writer;
  writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
  if (writer.png) writer.info = png_create_info_struct(writer.png);
  if (!writer.info) {
    result.error = "PNG encoder could not start";
    return result;
  }
  PngSink sink{&result.bytes};
  png_set_write_fn(writer.png, &sink, writeToString, flushNothing);
  std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height));
  const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
  // libpng takes non-const rows but only reads them while writing.
  auto* base = const_cast<std::uint8_t*>(picture.rgba.data());
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = base + y * stride;
  if (!writePngImage(writer.png, writer.info, static_cast<png_uint_32>(picture.width),
                     static_cast<png_uint_32>(picture.height), rows.data())) {
    // Output written before the failure is already in the string, so it is dropped.
    result.bytes.clear();
    result.error = std::string("PNG encoding failed: ") + error.text;
  }
  return result;
}

}  // namespace ct
