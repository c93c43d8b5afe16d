/*
 * Splits a frame into a decision and a drawing step that share the members set in between. The
 * first step updates the scene cache, collects the UI and hashes what is shown. It then weighs
 * that hash and the movement added up so far against the last frame drawn. The second step draws
 * from those stored values, either the 3D view with the UI over it or, when a picture hides
 * everything, a plain clear and the UI after it. It ends by resetting the bookkeeping, so changes
 * found in frames that were skipped still count later.
 */
#include "app/desktop/Renderer.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/FrameSignature.h"
#include "app/desktop/Gl.h"
#include "app/desktop/OverlayBand.h"
#include "app/desktop/SceneCache.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/SceneTarget.h"
#include "app/desktop/UiRenderer.h"
#include "runtime/Engine.h"
#include "runtime/render/UiGraph.h"
#include "runtime/render/UiPointer.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"

namespace ct::desktop {

// Defined here because the header only forward-declares the types the unique_ptrs own, and
// destroying them needs the full types.
Renderer::Renderer() = default;
Renderer::~Renderer() = default;

// On failure all three parts are dropped, so prepare returns false and drawPrepared does nothing.
bool Renderer::init(std::string& error) {
  scene_ = std::make_unique<SceneRenderer>();
  ui_ = std::make_unique<UiRenderer>();
  target_ = std::make_unique<SceneTarget>();
  if (!scene_->init(error) || !ui_->init(error)) {
    scene_.reset();
    ui_.reset();
    target_.reset();
    return false;
  }
  return true;
}

bool Renderer::plainPanelsReady() const { return ui_ && ui_->batch().plainDrawn(); }

void Renderer::setQuality(int quality) {
  const bool shadows = quality > 0;
  // Compared before the assignment below, which would hide the difference.
  if (scene_ && scene_->drawShadows != shadows) sceneMovedSinceDrawn_ = true;  // drawn anew
  if (scene_) scene_->drawShadows = shadows;
  setLodBias(quality > 0 ? 1.0f : 0.5f);
}

void Renderer::setSceneScale(float scale) {
  sceneScale_ = std::clamp(scale, 0.25f, 1.0f);  // from the next frame drawn: a still picture is not drawn again for it
}

void Renderer::setLodBias(float bias) {
  if (!scene_ || scene_->lodBias == bias) return;
  scene_->lodBias = bias;
  sceneMovedSinceDrawn_ = true;  // drawn anew
}

namespace {

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

PointerLooks looksOf(const UiPointer* pointer) {
  PointerLooks looks;
  if (pointer) {
    looks.hovered = pointer->hovered();
    looks.pressed = pointer->pressed();
  }
  return looks;
}

// A plain picture, fully opaque, over the whole screen hides the 3D view and all UI before it.
bool coversTheScreen(const UiElement& e, const PointerLooks& looks) {
  const Image* image = e.image;
  if (!image || image->sprite || image->material || image->type != Image::Type::Simple) return false;
  // A button's tint multiplies in: an opaque picture tinted to alpha 0.5 does not cover.
  const float alpha = image->color.a * (e.button ? buttonTint(*e.button, looks).a : 1.0f);
  const UiRect screen{0, 0, RectTransform::kReferenceWidth, RectTransform::kReferenceHeight};
  auto covers = [&](const UiRect& r) {
    return r.x <= screen.x && r.y <= screen.y && r.x + r.width >= screen.width && r.y + r.height >= screen.height;
  };
  // The clip must cover too, since a full-size picture cut by a smaller clip leaves the rest
  // visible.
  return alpha >= 1.0f && covers(e.rect) && covers(e.clip);
}

}  // namespace

bool Renderer::prepare(const Engine& engine, int width, int height, const UiPointer* pointer,
                       const std::vector<std::string>& overlay) {
  if (!scene_) return false;
  // The engine and pointer are kept by address, so both must live until drawPrepared; the overlay
  // is copied.
  engine_ = &engine;
  width_ = width;
  height_ = height;
  pointer_ = pointer;
  overlay_ = overlay;
  scene_->update(engine);
  const SceneCache& cache = scene_->cache();
  ++framesSinceDrawn_;
  // A held pointer waives only the wait in frames; the summed motion must still reach
  // kVisibleMotion.
  bool quick = pointer && pointer->held();
  if (cache.changed() && cache.onlyMoved()) {
    // With 0.002 a frame the sum passes 0.003 on the second frame, but the draw waits for the
    // sixth; a single shift of 0.012 is drawn at once.
    motionSinceDrawn_ += cache.motion();
    quick = quick || cache.motion() >= kQuickMotion;
  } else if (cache.changed()) {
    sceneMovedSinceDrawn_ = true;
  }
  elements_ = collectUi(engine);
  FrameSignature signature;
  signature.add(width);
  signature.add(height);
  addSceneLooks(signature, engine);
  addUi(signature, elements_, looksOf(pointer));
  for (const std::string& line : overlay) signature.add(std::string_view(line));
  signature_ = signature.value();
  const bool motionDue = motionSinceDrawn_ >= kVisibleMotion && (quick || framesSinceDrawn_ >= kSlowMotionFrames);
  // Compared with the last drawn signature, not the last prepared one, so a change stays due until
  // it is drawn.
  return frame_ == 0 || sceneMovedSinceDrawn_ || motionDue || signature_ != drawnSignature_;
}

void Renderer::drawPrepared() {
  if (!scene_ || !engine_) return;
  ++frame_;
  const Viewport viewport = Viewport::fit(width_, height_, overlay::bandHeight(overlay_.size(), width_));
  const PointerLooks looks = looksOf(pointer_);
  // Searched from the top down; first ends one past the covering element, or at 0 if there is
  // none. With five elements and the third covering, first is 3 and the last two are drawn over
  // it.
  std::size_t first = elements_.size();
  while (first > 0 && !coversTheScreen(elements_[first - 1], looks)) --first;
  // glClear obeys the scissor box and the depth mask, so both are reset before clearing.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width_, height_);
  glDepthMask(GL_TRUE);
  if (first == 0) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Viewport smaller;
    // At scale 0.5 a 1280 by 720 view becomes 640 by 360; the floor of 1 keeps a tiny window from
    // giving an empty size.
    smaller.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(viewport.width) * sceneScale_)));
    smaller.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(viewport.height) * sceneScale_)));
    smaller.scale = viewport.scale * sceneScale_;
    // If the target cannot be bound, the view is drawn at full size instead.
    if (sceneScale_ < 1.0f && target_->bind(smaller.width, smaller.height)) {
      scene_->draw(*engine_, smaller, ui_->textures(), frame_);
      target_->present(viewport);
    } else {
      scene_->draw(*engine_, viewport, ui_->textures(), frame_);
    }
    if (scene_->shapesDrawn() > 0) ui_->batch().warmPlain();
    ui_->draw(elements_, viewport, looks, frame_);
    // Filled by position in FrameCounts' order, and only after the UI is drawn, as its draw calls
    // are read here.
    counts_ = {scene_->shapesDrawn(), scene_->drawCalls(), scene_->trianglesDrawn(), scene_->cache().rebuilds(),
               scene_->blocksMerged(), scene_->blockVertices(), elements_.size(), ui_->drawCalls()};
  } else {
    // The covering picture is one colour: clearing to it (the bars beside it black) draws the
    // same pixels for far less than a blended quad over the whole screen.
    const UiElement& cover = elements_[first - 1];
    const Color c = cover.button ? times(cover.image->color, buttonTint(*cover.button, looks)) : cover.image->color;
    const bool bars = viewport.x > 0 || viewport.y > 0 || viewport.width < width_ || viewport.height < height_;
    if (bars) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      // The viewport does not limit glClear, so the scissor keeps the colour off the bars.
      glEnable(GL_SCISSOR_TEST);
      glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    }
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ui_->draw(std::vector<UiElement>(elements_.begin() + static_cast<std::ptrdiff_t>(first), elements_.end()), viewport,
              looks, frame_);
    counts_ = {0, 0, 0, scene_->cache().rebuilds(), scene_->blocksMerged(), scene_->blockVertices(), elements_.size(),
               ui_->drawCalls()};
  }
  ui_->drawOverlay(overlay_, width_, height_, frame_);
  ui_->endFrame();
  drawnSignature_ = signature_;
  sceneMovedSinceDrawn_ = false;
  motionSinceDrawn_ = 0;
  framesSinceDrawn_ = 0;
}

void Renderer::draw(const Engine& engine, int width, int height, const UiPointer* pointer,
                    const std::vector<std::string>& overlay) {
  // The answer is ignored: this draws even when nothing changed.
  prepare(engine, width, height, pointer, overlay);
  drawPrepared();
}

}  // namespace ct::desktop
