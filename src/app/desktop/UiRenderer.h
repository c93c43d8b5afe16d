#pragma once
#include <string>
#include <vector>

#include "app/desktop/TextCache.h"
#include "app/desktop/TextureCache.h"
#include "app/desktop/UiBatch.h"
#include "runtime/render/UiGraph.h"

#include "runtime/ui/Text.h"

namespace ct {
class Button;
class Image;
class Slider;
struct UiMaterial;
}  // namespace ct

namespace ct::desktop {

// Which button the pointer is over and which one it holds down, for the buttons' looks.
struct PointerLooks {
  const Button* hovered = nullptr;
  const Button* pressed = nullptr;
};

// Draws the UI model over the 3D view: pictures (sliced, filled), texts, sliders and the
// buttons' colour tints, in the order collectUi gives.
class UiRenderer {
 public:
  bool init(std::string& error);
  void draw(const std::vector<UiElement>& elements, const Viewport& viewport, const PointerLooks& looks,
            long long frame);
  // The overlay's lines in its band along the top of a window that size (OverlayBand.h).
  void drawOverlay(const std::vector<std::string>& lines, int windowWidth, int windowHeight, long long frame);

  // After the frame's last batch: the caches may let go of what it drew.
  void endFrame();
  TextureCache& textures() { return textures_; }
  std::size_t drawCalls() const { return batch_.drawCalls(); }
  UiBatch& batch() { return batch_; }
  const UiBatch& batch() const { return batch_; }

 private:
  void image(const UiElement& e, const Image& img, Color color, long long frame);
  void slider(const UiElement& e, const Slider& s);
  void text(const UiRect& rect, const Text& t, long long frame);
  // The part of `layoutText` typed so far, each line where the whole text puts it.
  void typed(const UiRect& rect, const Text& t, long long frame);
  void text(const UiRect& rect, const std::string& content, int fontSize, bool bold, Color color, TextAnchor alignment,
            long long frame);
  // A laid-out text's glyphs, its bottom left at (x, y) in reference pixels.
  void glyphs(const TextBlock& block, float x, float y, Color color);
  // Untextured from here on: the white block of the glyph atlas, so panels and texts share a draw.
  void plain();
  void sliced(const UiRect& r, const GlTexture& texture, Color color);
  void radial(const UiRect& r, float amount, Color color);
  void colorWheel(const UiRect& r, const UiMaterial& material, Color tint);

  UiBatch batch_;
  TextureCache textures_;
  TextCache texts_;
  Viewport viewport_;
  bool textReady_ = false;
};

// How a button tints its picture: disabled when not clickable, else pressed, hovered or normal.
Color buttonTint(const Button& button, const PointerLooks& looks);

}  // namespace ct::desktop
