#include "app/desktop/Renderer.h"

#include "app/desktop/Gl.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/UiRenderer.h"
#include "runtime/Engine.h"
#include "runtime/render/UiGraph.h"
#include "runtime/render/UiPointer.h"

namespace ct::desktop {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::init(std::string& error) {
  scene_ = std::make_unique<SceneRenderer>();
  ui_ = std::make_unique<UiRenderer>();
  if (!scene_->init(error) || !ui_->init(error)) {
    scene_.reset();
    ui_.reset();
    return false;
  }
  return true;
}

void Renderer::setQuality(int quality) { scene_->drawShadows = quality > 0; }

void Renderer::draw(const Engine& engine, int width, int height, const UiPointer* pointer,
                    const std::vector<std::string>& overlay) {
  if (!scene_) return;
  ++frame_;
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const Viewport viewport = Viewport::fit(width, height);
  scene_->draw(engine, viewport, ui_->textures(), frame_);
  const auto elements = collectUi(engine);
  PointerLooks looks;
  if (pointer) {
    looks.hovered = pointer->hovered();
    looks.pressed = pointer->pressed();
  }
  ui_->draw(elements, viewport, looks, frame_);
  counts_ = {scene_->shapesDrawn(), scene_->drawCalls(), scene_->cache().rebuilds(), elements.size(), ui_->drawCalls()};
  ui_->drawOverlay(overlay, viewport, frame_);
  ui_->endFrame();
}

}  // namespace ct::desktop
