/*
 * Renders a frame into a framebuffer, reads it back as a top-down opaque picture and can save that
 * as a PNG. init sets up context, framebuffer and renderer once, and capture calls it when needed.
 * GL work happens only while the context is current, so init and capture take the context at the
 * start and release it before returning.
 */
#include "app/desktop/OffscreenRenderer.h"

#include <algorithm>
#include <cstring>

#include "app/desktop/EglContext.h"
#include "app/desktop/Framebuffer.h"
#include "app/desktop/Gl.h"
#include "app/desktop/Renderer.h"
#include "platform/picture/PictureCodec.h"
#include "runtime/AtomicFile.h"

namespace ct::desktop {

// Defined here, where the classes behind the unique_ptr members are complete, as the header only
// declares them.
OffscreenRenderer::OffscreenRenderer() = default;

OffscreenRenderer::~OffscreenRenderer() {
  if (!context_ || !context_->makeCurrent()) return;
  // The renderer and framebuffer hold GL objects, so they go before the context is released.
  renderer_.reset();
  framebuffer_.reset();
  context_->release();
}

bool OffscreenRenderer::makeCurrent() { return context_ && context_->makeCurrent(); }

void OffscreenRenderer::release() {
  if (context_) context_->release();
}

const std::string& OffscreenRenderer::platform() const {
  static const std::string none;
  return context_ ? context_->platform() : none;
}

bool OffscreenRenderer::init(std::string& error) {
  if (renderer_) return true;
  // A context that was created is kept even if the renderer then fails, so a later call retries
  // with the same one.
  if (!context_) {
    auto context = std::make_unique<EglContext>();
    if (!context->create(error)) return false;
    context_ = std::move(context);
  } else if (!context_->makeCurrent()) {
    error = "the offscreen context cannot be made current";
    return false;
  }
  auto renderer = std::make_unique<Renderer>();
  if (renderer->init(error) && resize(kWidth, kHeight, error)) renderer_ = std::move(renderer);
  renderer.reset();  // a renderer that failed lets go of its GL objects while the context is current
  context_->release();
  return renderer_ != nullptr;
}

bool OffscreenRenderer::resize(int width, int height, std::string& error) {
  // Made on first use, when the callers already have the context current.
  if (!framebuffer_) framebuffer_ = std::make_unique<Framebuffer>();
  if (framebuffer_->bind(width, height)) return true;
  error = "the offscreen framebuffer is not complete";
  return false;
}

bool OffscreenRenderer::capture(const Engine& engine, Picture& out, std::string& error, const UiPointer* pointer,
                                int width, int height, const std::vector<std::string>& overlay) {
  if (!renderer_ && !init(error)) return false;
  if (width < 1 || height < 1 || width > 4096 || height > 4096) {
    error = "frame size out of range (1 to 4096 a side)";
    return false;
  }
  if (!context_->makeCurrent()) {
    error = "the offscreen context cannot be made current";
    return false;
  }
  // Releases the context on each return below, the failed resize included. Failures leave `out`
  // untouched, as it is first written after drawing.
  struct Release {
    EglContext& context;
    ~Release() { context.release(); }
  } release{*context_};
  if (!resize(width, height, error)) return false;
  renderer_->draw(engine, width, height, pointer, overlay);
  out.width = width;
  out.height = height;
  out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  std::vector<std::uint8_t> bottomUp(out.rgba.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // GL returns the bottom row first: at height 720, row 0 of the picture comes from row 719 read
  // back.
  for (int y = 0; y < height; ++y)
    std::memcpy(&out.rgba[static_cast<std::size_t>(y) * row], &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
  // Blending can leave alpha below 255 in the framebuffer, which would make the saved picture
  // see-through.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

bool OffscreenRenderer::screenshot(Engine& engine, const std::filesystem::path& png, std::string& error) {
  Picture frame;
  if (!capture(engine, frame, error)) return false;
  auto encoded = encodePng(frame);
  if (!encoded.ok()) {
    error = "PNG encoding: " + encoded.error;
    return false;
  }
  if (auto failure = writeFileAtomic(png, encoded.bytes)) {
    error = *failure;
    return false;
  }
  return true;
}

}  // namespace ct::desktop
