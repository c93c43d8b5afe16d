/*
 * Turns a list of UI elements into textured quads and triangles. draw walks the list once, and
 * image, slider and text take textures from the two caches and push shapes into the shared batch.
 * Shapes are in reference pixels with y up, while text is laid out in window pixels and divided by
 * viewport_.scale on its way in, so viewport_ must be set before any text is placed; draw and
 * drawOverlay both do that. endFrame belongs after the frame's drawing, because it lets the caches
 * delete textures.
 */
#include "app/desktop/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/desktop/ColorWheelArt.h"
#include "app/desktop/OverlayBand.h"
#include "runtime/Log.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiMaterial.h"

namespace ct::desktop {
namespace {

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

TextSide sideOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft: return TextSide::Left;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return TextSide::Right;
    default: return TextSide::Centre;
  }
}

// 0 bottom, 0.5 middle, 1 top.
float heightOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight: return 1.0f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight: return 0.0f;
    default: return 0.5f;
  }
}

}  // namespace

// The order of the tests is the precedence: a disabled button ignores the pointer, and a pressed
// one keeps its pressed colour while also hovered. Buttons are matched by address, so looks must
// point at the same objects as the elements.
Color buttonTint(const Button& button, const PointerLooks& looks) {
  if (!button.interactable) return button.colors.disabled;
  if (looks.pressed == &button) return button.colors.pressed;
  if (looks.hovered == &button) return button.colors.highlighted;
  return button.colors.normal;
}

bool UiRenderer::init(std::string& error) {
  if (!batch_.init(error)) return false;
  std::string fontError;
  textReady_ = texts_.init(fontError);
  // Missing fonts do not fail init: textReady_ stays false, the text methods return early, and
  // panels and images are still drawn.
  if (!textReady_) Log::warning("Texts are not drawn: " + fontError);
  return true;
}

void UiRenderer::draw(const std::vector<UiElement>& elements, const Viewport& viewport, const PointerLooks& looks,
                      long long frame) {
  viewport_ = viewport;
  batch_.begin(viewport);
  for (const UiElement& e : elements) {
    // Skipped before setClip, so an element with nothing to show does not split a run.
    if (!e.image && !e.text && !e.slider) continue;
    // The order below is the stacking within an element: its image lies under its slider, and its
    // text on top.
    batch_.setClip(e.clip);
    if (e.image) {
      Color color = e.image->color;
      if (e.button) color = times(color, buttonTint(*e.button, looks));
      image(e, *e.image, color, frame);
    }
    if (e.slider) slider(e, *e.slider);
    if (e.text) text(e.rect, *e.text, frame);
  }
  batch_.end();
}

void UiRenderer::endFrame() {
  textures_.endFrame();
  texts_.endFrame();
}

void UiRenderer::image(const UiElement& e, const Image& img, Color color, long long frame) {
  const UiRect& r = e.rect;
  if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
  // The wheel is computed from its material and uses no sprite, so it is handled before any
  // texture is looked up.
  if (img.material && img.material->shader == "ColorWheel") {
    colorWheel(r, *img.material, color);
    return;
  }
  const GlTexture* texture = textures_.forSprite(img.sprite, frame);
  if (texture)
    batch_.setTexture(*texture);
  else
    plain();
  if (img.type == Image::Type::Simple) {
    if (texture && texture->border > 0)
      sliced(r, *texture, color);
    else
      batch_.quad(r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 1, 1, color);
    return;
  }
  // From here on the image is a partly filled one. The picture is uncovered rather than squeezed,
  // because the texture coordinates are cut by the same amount as the rect.
  const float amount = std::clamp(img.fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  switch (img.fillMethod) {
    case Image::FillMethod::Horizontal:
      batch_.quad(r.x, r.y, r.x + r.width * amount, r.y + r.height, 0, 0, amount, 1, color);
      break;
    case Image::FillMethod::Vertical:
      // Filled from the bottom: v runs down the picture, so at amount 0.25 the lowest quarter of
      // the rect shows v from 0.75 to 1.
      batch_.quad(r.x, r.y, r.x + r.width, r.y + r.height * amount, 0, 1 - amount, 1, 1, color);
      break;
    case Image::FillMethod::Radial360: radial(r, amount, color); break;
  }
}

void UiRenderer::plain() { batch_.setPlain(); }

// Draws a picture as a grid of three by three quads, so that its corners keep their size while the
// edges and the middle stretch. The caller must have set the texture already; t supplies just the
// measures.
void UiRenderer::sliced(const UiRect& r, const GlTexture& t, Color color) {
  // Never more than half the rect, or opposite corners would overlap. A drawnBorder of 20 in a
  // rect 30 wide gives 15, which leaves the middle column without width, and the loop skips it.
  const float d = std::min({t.drawnBorder, r.width / 2, r.height / 2});
  // The border as a share of the picture: 16 texels of 64 give 0.25. It does not depend on d, so a
  // corner that is drawn smaller is scaled down, not cut.
  const float bu = static_cast<float>(t.border) / static_cast<float>(t.width);
  const float bv = static_cast<float>(t.border) / static_cast<float>(t.height);
  const float xs[4] = {r.x, r.x + d, r.x + r.width - d, r.x + r.width};
  const float ys[4] = {r.y, r.y + d, r.y + r.height - d, r.y + r.height};
  const float us[4] = {0, bu, 1 - bu, 1};
  const float vs[4] = {1, 1 - bv, bv, 0};  // v runs down the picture, y up the screen
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
        batch_.quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j], color);
}

// Filled from the bottom, clockwise; the fan's points run along the rect's edge.
void UiRenderer::radial(const UiRect& r, float amount, Color c) {
  const float pi = std::numbers::pi_v<float>;
  const float cx = r.x + r.width / 2, cy = r.y + r.height / 2, hw = r.width / 2, hh = r.height / 2;
  const float end = amount * 2 * pi;
  std::vector<float> angles;
  constexpr int kSteps = 64;
  // Steps past the end all collapse onto it, so the fan stops exactly there: at amount 0.25, the
  // steps from 16 on land on a quarter turn. The repeats are dropped when the triangles are made.
  for (int i = 0; i <= kSteps; ++i) angles.push_back(std::min(end, 2 * pi * i / kSteps));
  // Corners, so the edge between two fan points never cuts one off.
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      // The inverse of point below, where angle 0 looks straight down and a quarter turn looks
      // left. In a square, the lower left corner comes out at an eighth of a turn. atan2 gives
      // negative angles for the right-hand corners, which the next line moves into the range from
      // 0 to a full turn.
      float a = std::atan2(-sx * hw, -sy * hh);
      if (a < 0) a += 2 * pi;
      if (a < end) angles.push_back(a);
    }
  std::sort(angles.begin(), angles.end());
  auto point = [&](float a) {
    const float dx = -std::sin(a), dy = -std::cos(a);
    // The distance along the ray to the rect's edge is the nearer of its hits on a vertical and a
    // horizontal side. A ray that runs almost parallel to one pair of sides gets a huge distance
    // there, so the other pair decides and nothing is divided by zero.
    const float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
    const float x = cx + dx * t, y = cy + dy * t;
    // The texture coordinates follow from the position in the rect, so the picture lies still
    // while the fill uncovers it.
    return UiBatch::Vertex{x, y, (x - r.x) / r.width, 1 - (y - r.y) / r.height, c.r, c.g, c.b, c.a};
  };
  const UiBatch::Vertex centre{cx, cy, 0.5f, 0.5f, c.r, c.g, c.b, c.a};
  for (std::size_t i = 0; i + 1 < angles.size(); ++i)
    if (angles[i + 1] > angles[i]) batch_.triangle(centre, point(angles[i]), point(angles[i + 1]));
}

// A ring of slices, each in the colour the wheel shows at its middle, with a thin dark rim.
void UiRenderer::colorWheel(const UiRect& r, const UiMaterial& material, Color tint) {
  constexpr int kSlices = 240;
  const float pi = std::numbers::pi_v<float>;
  const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  // Sized by the shorter side, so the wheel stays round in an oblong rect. In one of 200 by 200,
  // the ring runs from 58 to 100 and the rim on to 104, which is slightly outside the rect.
  const float outer = std::min(r.width, r.height) / 2, inner = outer * 0.58f, rim = outer * 1.04f;
  plain();
  auto vertex = [&](float a, float radius, Color c) {
    return UiBatch::Vertex{cx + std::cos(a) * radius, cy + std::sin(a) * radius, 0.5f, 0.5f, c.r, c.g, c.b, c.a};
  };
  // The rim takes its alpha from the tint, so it fades together with the ring.
  const Color dark{0.05f, 0.07f, 0.14f, tint.a};
  for (int i = 0; i < kSlices; ++i) {
    // A slice's end angle is computed just as the next one's start angle, so neighbours share
    // their corner points and no gap shows between them.
    const float a0 = 2 * pi * static_cast<float>(i) / kSlices, a1 = 2 * pi * static_cast<float>(i + 1) / kSlices;
    const Color c = times(colorWheelAt(material, (static_cast<float>(i) + 0.5f) / kSlices), tint);
    batch_.triangle(vertex(a0, inner, c), vertex(a0, outer, c), vertex(a1, outer, c));
    batch_.triangle(vertex(a0, inner, c), vertex(a1, outer, c), vertex(a1, inner, c));
    batch_.triangle(vertex(a0, outer, dark), vertex(a0, rim, dark), vertex(a1, rim, dark));
    batch_.triangle(vertex(a0, outer, dark), vertex(a1, rim, dark), vertex(a1, outer, dark));
  }
}

void UiRenderer::slider(const UiElement& e, const Slider& s) {
  const UiRect& r = e.rect;
  if (r.width <= 0 || r.height <= 0) return;
  const float t = std::clamp(s.normalizedValue(), 0.0f, 1.0f);
  // About a third of the rect's height but at least 6, centred on it: a slider 40 high gets a
  // track 14 high.
  const float trackHeight = std::max(6.0f, r.height * 0.35f);
  const float y = r.y + (r.height - trackHeight) / 2;
  const float dim = s.interactable ? 1.0f : 0.6f;
  const UiRect track{r.x, y, r.width, trackHeight};
  if (const GlTexture* panel = textures_.named("button")) {
    batch_.setTexture(*panel);
    // A copy, so that the changed border does not stay in the cached texture, which other images
    // use as well. Half the track's height as border makes the ends fully round.
    GlTexture thin = *panel;
    thin.drawnBorder = trackHeight / 2;
    sliced(track, thin, {0.22f * dim, 0.24f * dim, 0.3f * dim, 0.9f});
    // The filled part is at least as wide as it is high, so both round ends fit. With a track 200
    // by 14 at 2 percent, it is 14 wide rather than 4. At 0 it is left out.
    if (t > 0) sliced({r.x, y, std::max(trackHeight, r.width * t), trackHeight}, thin, {0.98f * dim, 0.72f * dim, 0.2f * dim, 1});
  }
  const float knob = std::min(r.height, 48.0f);
  // The knob is centred on the value, so at either end half of it reaches past the rect.
  const float kx = r.x + r.width * t;
  if (const GlTexture* disc = textures_.named("knob")) {
    batch_.setTexture(*disc);
    batch_.quad(kx - knob / 2, r.y + (r.height - knob) / 2, kx + knob / 2, r.y + (r.height + knob) / 2, 0, 0, 1, 1,
                {dim, dim, dim, 1});
  }
}

void UiRenderer::text(const UiRect& rect, const Text& t, long long frame) {
  // layoutText is the whole text of which t.text is the part shown so far. If it does not begin
  // with that part, its line breaks would not fit, and the text is laid out on its own.
  if (!t.layoutText.empty() && t.layoutText.starts_with(t.text)) {
    typed(rect, t, frame);
    return;
  }
  text(rect, t.text, t.fontSize, t.bold, t.color, t.alignment, frame);
}

// Breaks and aligns the lines for the whole of layoutText, then draws just the part of each that
// t.text has reached, so that words neither move nor jump to the next line while the text grows.
void UiRenderer::typed(const UiRect& rect, const Text& t, long long frame) {
  if (!textReady_ || t.text.empty() || t.color.a <= 0) return;
  const float scale = viewport_.scale;
  // Glyphs are made at their size in window pixels, not stretched afterwards: font size 24 at
  // scale 1.5 is laid out at 36. The floor of 1 keeps a tiny window from asking for size 0.
  const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.fontSize) * scale)));
  const int wrap = std::max(0, static_cast<int>(std::lround(rect.width * scale)));
  const TextSide side = sideOf(t.alignment);
  // Centred lines are balanced, so no word is left alone on the last one.
  const TextCache::Lines block = texts_.layout(t.layoutText, pixelSize, t.bold, wrap, side == TextSide::Centre);
  const float height = static_cast<float>(block.height) / scale;
  // The top edge of the whole block, with y up: a block 40 high in the middle of a rect 100 high
  // has its top 70 above the rect's bottom.
  const float top = rect.y + (rect.height - height) * heightOf(t.alignment) + height;
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    const TextCache::Line& line = block.lines[i];
    // Lines come in text order, so the first one not yet reached ends the loop.
    if (line.begin >= t.text.size()) break;
    // Byte positions in layoutText hold for t.text too, as one begins with the other. For a line
    // of bytes 10 to 25 with 15 bytes typed, this takes bytes 10 to 15.
    const std::string shown = t.layoutText.substr(line.begin, std::min(line.end, t.text.size()) - line.begin);
    // Wrap 0, because the line is already broken; wrapping it again could split it.
    const TextBlock* typedSoFar = shown.empty() ? nullptr : texts_.get(shown, pixelSize, t.bold, 0, TextSide::Left, frame);
    if (!typedSoFar) continue;
    const float full = static_cast<float>(line.width) / scale;
    // Placed by the width of the finished line, not of the part shown, so a centred or
    // right-aligned line grows rightwards from a fixed start.
    float x = side == TextSide::Left ? rect.x : side == TextSide::Right ? rect.x + rect.width - full : rect.x + (rect.width - full) / 2;
    // glyphs expects the bottom of a block, hence the line's own height is taken off as well as
    // the lines above it.
    float y = top - (static_cast<float>(block.lineSkip) * static_cast<float>(i) + static_cast<float>(typedSoFar->height)) / scale;
    x = std::round(x * scale) / scale;
    y = std::round(y * scale) / scale;
    glyphs(*typedSoFar, x, y, t.color);
  }
}

// Takes the block's bottom left in reference pixels. Glyph boxes are in window pixels measured
// down from the block's top, so they are divided by the scale and subtracted from that top.
void UiRenderer::glyphs(const TextBlock& block, float x, float y, Color color) {
  const float scale = viewport_.scale;
  const float top = y + static_cast<float>(block.height) / scale;
  for (const TextGlyph& g : block.glyphs) {
    // Set for each glyph, as a block may draw on several atlas pages; it costs a new run just
    // where the page changes.
    batch_.setTexture(*g.place.page);
    const float x0 = x + g.x / scale, y1 = top - g.y / scale;
    batch_.quad(x0, y1 - g.height / scale, x0 + g.width / scale, y1, g.place.u0, g.place.v0, g.place.u1, g.place.v1, color);
  }
}

void UiRenderer::text(const UiRect& rect, const std::string& content, int fontSize, bool bold, Color color,
                      TextAnchor alignment, long long frame) {
  if (!textReady_ || content.empty() || color.a <= 0) return;
  const float scale = viewport_.scale;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
  const int wrap = std::max(0, static_cast<int>(std::lround(rect.width * scale)));
  const TextBlock* block = texts_.get(content, pixelSize, bold, wrap, sideOf(alignment), frame);
  if (!block) return;
  const float w = static_cast<float>(block->width) / scale, h = static_cast<float>(block->height) / scale;
  const TextSide side = sideOf(alignment);
  float x = side == TextSide::Left ? rect.x : side == TextSide::Right ? rect.x + rect.width - w : rect.x + (rect.width - w) / 2;
  // A block taller than its rect makes the difference negative: it then sticks out at the bottom
  // when aligned to the top, and equally at both ends when in the middle.
  float y = rect.y + (rect.height - h) * heightOf(alignment);
  // On whole window pixels, so the glyphs stay sharp.
  x = std::round(x * scale) / scale;
  y = std::round(y * scale) / scale;
  glyphs(*block, x, y, color);
}

void UiRenderer::drawOverlay(const std::vector<std::string>& lines, int windowWidth, int windowHeight, long long frame) {
  const int band = overlay::bandHeight(lines.size(), windowWidth);
  if (band <= 0) return;
  // One reference pixel to a window pixel, the reference's top on the window's top edge.
  Viewport pixels;
  pixels.x = 0;
  pixels.y = windowHeight - pixels.height;
  // text and glyphs read the scale from viewport_, so it has to change along with the batch's
  // viewport. The next draw sets it again.
  viewport_ = pixels;
  batch_.begin(pixels);
  const float top = static_cast<float>(pixels.height), bottom = top - static_cast<float>(band);
  plain();
  batch_.quad(0, bottom, static_cast<float>(windowWidth), top, 0, 0, 1, 1, {0.05f, 0.06f, 0.08f, 1});
  const std::vector<std::string> rows = overlay::rows(lines, windowWidth);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The bottom edge of row i, which is why it counts i + 1 row heights down from the top.
    const float y = top - overlay::kPadding - overlay::kRowHeight * static_cast<float>(i + 1);
    // As wide as the window allows, so a row never wraps onto the next.
    text({8, y, static_cast<float>(std::max(windowWidth, 1280)) - 16, overlay::kRowHeight}, rows[i], overlay::kFontSize,
         false, {0.9f, 1, 0.9f, 1}, TextAnchor::MiddleLeft, frame);
  }
  batch_.end();
}

}  // namespace ct::desktop
