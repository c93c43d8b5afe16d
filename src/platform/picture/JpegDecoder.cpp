#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <vector>

#include "platform/picture/PictureCodec.h"

// libjpeg reports errors through the error manager, which longjmps back to the last
// setjmp. Each function below that calls setjmp holds only trivially destructible
// locals; pixels and texts live in the caller, so a jump never skips a destructor.
namespace ct {
namespace {

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char text[JMSG_LENGTH_MAX + 64];
  bool refused;  // a limit was hit, the data itself may be fine
};

struct JpegProgress {
  jpeg_progress_mgr manager;
  JpegErrors* errors;
  int maxScans;
};

[[noreturn]] void onJpegError(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->text);
  std::longjmp(errors->jump, 1);
}

bool isHarmlessWarning(int code) {
  return code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM || code == JWRN_BOGUS_ICC;
}

// A warning means damaged data (libjpeg would fill the gap with grey): treat it as an error.
void onJpegMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && !isHarmlessWarning(cinfo->err->msg_code)) onJpegError(cinfo);
}

// Called between scans while a multi-scan picture is absorbed, before any pixel memory is ours.
void onJpegProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  auto* progress = reinterpret_cast<JpegProgress*>(cinfo->progress);
  const int scan = reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number;
  if (scan > progress->maxScans) {
    std::snprintf(progress->errors->text, sizeof progress->errors->text, "JPEG has more than %d scans",
                  progress->maxScans);
    progress->errors->refused = true;
    std::longjmp(progress->errors->jump, 1);
  }
}

bool createJpeg(jpeg_decompress_struct* cinfo, JpegErrors* errors) {
  if (setjmp(errors->jump)) return false;
  jpeg_create_decompress(cinfo);
  return true;
}

bool readJpegHeader(jpeg_decompress_struct* cinfo, JpegErrors* errors, const unsigned char* data, unsigned long size) {
  if (setjmp(errors->jump)) return false;
  jpeg_mem_src(cinfo, data, size);
  jpeg_read_header(cinfo, TRUE);
  return true;
}

bool startJpeg(jpeg_decompress_struct* cinfo, JpegErrors* errors) {
  if (setjmp(errors->jump)) return false;
  jpeg_start_decompress(cinfo);
  return true;
}

bool readJpegRows(jpeg_decompress_struct* cinfo, JpegErrors* errors, unsigned char* pixels, std::size_t stride) {
  if (setjmp(errors->jump)) return false;
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = pixels + std::size_t{cinfo->output_scanline} * stride;
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

struct JpegDecompressor {
  jpeg_decompress_struct cinfo{};
  bool created = false;
  ~JpegDecompressor() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

// Adobe writes CMYK inverted; plain CMYK stores ink amounts.
void cmykToRgba(std::vector<std::uint8_t>& pixels, bool inverted) {
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    unsigned c = pixels[i], m = pixels[i + 1], y = pixels[i + 2], k = pixels[i + 3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    pixels[i] = static_cast<std::uint8_t>(c * k / 255);
    pixels[i + 1] = static_cast<std::uint8_t>(m * k / 255);
    pixels[i + 2] = static_cast<std::uint8_t>(y * k / 255);
    pixels[i + 3] = 255;
  }
}

// Far above what a picture within the size limits needs, so hostile tables or
// coefficient buffers fail instead of growing without bound.
constexpr long jpegMemoryLimit = 256L * 1024 * 1024;

}  // namespace

PictureDecodeResult decodeJpeg(std::string_view bytes, const PictureLimits& limits) {
  PictureDecodeResult result;
  JpegErrors errors{};
  JpegDecompressor decoder;
  decoder.cinfo.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = onJpegError;
  errors.manager.emit_message = onJpegMessage;
  if (!createJpeg(&decoder.cinfo, &errors)) {
    result.error = std::string("JPEG decoder could not start: ") + errors.text;
    return result;
  }
  decoder.created = true;
  decoder.cinfo.mem->max_memory_to_use = jpegMemoryLimit;
  JpegProgress progress{};
  progress.manager.progress_monitor = onJpegProgress;
  progress.errors = &errors;
  progress.maxScans = limits.maxJpegScans;
  decoder.cinfo.progress = &progress.manager;

  if (!readJpegHeader(&decoder.cinfo, &errors, reinterpret_cast<const unsigned char*>(bytes.data()),
                      static_cast<unsigned long>(bytes.size()))) {
    result.error = std::string("damaged JPEG: ") + errors.text;
    return result;
  }
  if (auto tooLarge = checkPictureSize(decoder.cinfo.image_width, decoder.cinfo.image_height, limits);
      !tooLarge.empty()) {
    result.error = std::move(tooLarge);
    return result;
  }
  const bool cmyk = decoder.cinfo.jpeg_color_space == JCS_CMYK || decoder.cinfo.jpeg_color_space == JCS_YCCK;
  decoder.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  if (!startJpeg(&decoder.cinfo, &errors)) {
    result.error = errors.refused ? std::string(errors.text) : std::string("damaged JPEG: ") + errors.text;
    return result;
  }
  const auto width = decoder.cinfo.output_width;
  const auto height = decoder.cinfo.output_height;
  if (decoder.cinfo.output_components != 4 || !checkPictureSize(width, height, limits).empty()) {
    result.error = "JPEG could not be converted to RGBA";
    return result;
  }
  std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
  if (!readJpegRows(&decoder.cinfo, &errors, pixels.data(), std::size_t{width} * 4)) {
    result.error = std::string("damaged JPEG: ") + (errors.text[0] ? errors.text : "rows missing");
    return result;
  }
  if (cmyk) cmykToRgba(pixels, decoder.cinfo.saw_Adobe_marker);
  result.picture.width = static_cast<int>(width);
  result.picture.height = static_cast<int>(height);
  result.picture.rgba = std::move(pixels);
  return result;
}

}  // namespace ct
