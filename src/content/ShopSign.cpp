/*
 * Draws a sign as pixels from a built-in stroke alphabet. shopSign() turns the name into capitals,
 * scales the glyph strokes from grid units into pixel segments, then colours each pixel by its
 * distance to the frame and to the nearest segment. The finished sprite goes into a map that lives
 * as long as the program, so a later call with the same name skips the painting.
 */
#include "content/ShopSign.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/ShapePainter.h"

namespace ct::townTextures {
namespace {

// Letters as strokes on a grid 4 wide and 6 high, y down from the top.
using Stroke = std::vector<Vec2>;
using Glyph = std::vector<Stroke>;

// Each stroke is a chain of points joined in order; a letter that lifts the pen has several
// strokes. Coordinates run 0 to 4 across and 0 to 6 down, and the layout in shopSign() relies on
// those limits.
Glyph glyph(char c) {
  // Shared outlines: `o` serves O, 0, Q and 8, so a change to it alters all four; `p` below serves
  // P and R.
  const Stroke o{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}};
  const Stroke p{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2.5f}, {3, 3.5f}, {0, 3.5f}};
  switch (c) {
    case 'A': return {{{0, 6}, {2, 0}, {4, 6}}, {{0.8f, 3.8f}, {3.2f, 3.8f}}};
    case 'B': return {{{0, 3}, {0, 0}, {3, 0}, {3.8f, 0.8f}, {3.8f, 2.2f}, {3, 3}, {0, 3}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}}};
    case 'C': return {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}}};
    case 'D': return {{{0, 0}, {0, 6}, {2.5f, 6}, {4, 4.5f}, {4, 1.5f}, {2.5f, 0}, {0, 0}}};
    case 'E': return {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}};
    case 'F': return {{{4, 0}, {0, 0}, {0, 6}}, {{0, 3}, {3, 3}}};
    case 'G': return {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 3.5f}, {2.2f, 3.5f}}};
    case 'H': return {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}};
    case 'I': return {{{2, 0}, {2, 6}}, {{1, 0}, {3, 0}}, {{1, 6}, {3, 6}}};
    case 'J': return {{{4, 0}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}};
    case 'K': return {{{0, 0}, {0, 6}}, {{4, 0}, {0, 3.5f}}, {{1.3f, 2.7f}, {4, 6}}};
    case 'L': return {{{0, 0}, {0, 6}, {4, 6}}};
    case 'M': return {{{0, 6}, {0, 0}, {2, 3.5f}, {4, 0}, {4, 6}}};
    case 'N': return {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}};
    case 'O': case '0': return {o};
    case 'P': return {p};
    case 'Q': return {o, {{2.5f, 4.5f}, {4, 6}}};
    case 'R': return {p, {{2, 3.5f}, {4, 6}}};
    case 'S': return {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}};
    case 'T': return {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}};
    case 'U': return {{{0, 0}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 0}}};
    case 'V': return {{{0, 0}, {2, 6}, {4, 0}}};
    case 'W': return {{{0, 0}, {1, 6}, {2, 2.5f}, {3, 6}, {4, 0}}};
    case 'X': return {{{0, 0}, {4, 6}}, {{4, 0}, {0, 6}}};
    case 'Y': return {{{0, 0}, {2, 3}, {4, 0}}, {{2, 3}, {2, 6}}};
    case 'Z': return {{{0, 0}, {4, 0}, {0, 6}, {4, 6}}};
    case '1': return {{{1, 1}, {2, 0}, {2, 6}}, {{1, 6}, {3, 6}}};
    case '2': return {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {0, 6}, {4, 6}}};
    case '3': return {{{0, 0}, {4, 0}, {2, 2.5f}, {3, 2.5f}, {4, 3.5f}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}};
    case '4': return {{{3, 6}, {3, 0}, {0, 4}, {4, 4}}};
    case '5': return {{{4, 0}, {0, 0}, {0, 2.5f}, {3, 2.5f}, {4, 3.5f}, {4, 5}, {3, 6}, {0, 6}}};
    case '6': return {{{3.5f, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}};
    case '7': return {{{0, 0}, {4, 0}, {1.5f, 6}}};
    case '8': return {o, {{0, 3}, {4, 3}}};
    case '9': return {{{4, 3}, {1, 3}, {0, 2}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {0.5f, 6}}};
    // No strokes, yet the character still takes its place in the line, because the position comes
    // from its index in the text.
    default: return {};
  }
}

// Letters are 4 wide, so this leaves 1.6 units between the edges of neighbouring grids.
constexpr float kAdvance = 5.6f;  // grid units from one letter to the next
constexpr float kStroke = 0.62f;  // half a stroke's width, in grid units

}  // namespace

SpriteRef shopSign(std::string_view name) {
  // Painted once a name for the run: every level's town wears the same sign.
  static std::map<std::string, SpriteRef, std::less<>> painted;
  // The key is the name as given, before capitals: "Pizza" and "PIZZA" are painted separately,
  // though both signs read the same. The transparent comparator lets a string_view be looked up
  // without building a string.
  if (auto it = painted.find(name); it != painted.end()) return it->second;
  std::string text;
  // toupper needs a value in the range of unsigned char; a plain char may be negative for bytes
  // above 127.
  for (char c : name) text.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  const int width = 512, height = static_cast<int>(width / kSignAspect);
  const Color board{0.99f, 0.8f, 0.2f, 1}, ink{0.78f, 0.12f, 0.1f, 1}, light{1, 0.95f, 0.75f, 1};
  // Grid units to pixels: the line as large as fits inside the frame.
  const float span = std::max(1.0f, kAdvance * static_cast<float>(text.size()) - (kAdvance - 4));
  // Height is the limit for short names: the board is 512 by 128, so five letters could take 448 /
  // 26.4 = 16.9 pixels a unit but get 84 / 6 = 14. From seven letters on the width decides; ten
  // get 448 / 54.4 = 8.2.
  const float unit = std::min((width - 64.0f) / span, (height - 44.0f) / 6);
  const Vec2 origin{(width - span * unit) / 2, (height - 6 * unit) / 2};
  std::vector<std::pair<Vec2, Vec2>> segments;
  for (std::size_t i = 0; i < text.size(); ++i)
    for (const Stroke& stroke : glyph(text[i]))
      for (std::size_t k = 1; k < stroke.size(); ++k) {
        const float x0 = origin.x + (kAdvance * static_cast<float>(i)) * unit;
        segments.push_back({{x0 + stroke[k - 1].x * unit, origin.y + stroke[k - 1].y * unit},
                            {x0 + stroke[k].x * unit, origin.y + stroke[k].y * unit}});
      }
  auto picture = std::make_shared<Picture>();
  picture->width = width;
  picture->height = height;
  picture->rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (int row = 0; row < height; ++row)
    for (int x = 0; x < width; ++x) {
      // Row 0 lies at the bottom of the face: the painting's y runs down from the top.
      const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(height - 1 - row) + 0.5f};
      // The absolute value turns the filled box into a line along its outline: 7 pixels wide,
      // centred 12 pixels in from the picture's edge.
      const float frame = std::abs(painter::roundedBox(p, {width / 2.0f, height / 2.0f}, {width / 2.0f - 12, height / 2.0f - 12}, 10)) - 3.5f;
      float letters = 1e9f;
      // Every pixel is measured against every segment, so the cost grows with the length of the
      // name. With no segments the distance stays 1e9 and only board and frame are painted.
      for (const auto& [a, b] : segments) letters = std::min(letters, painter::capsule(p, a, b, kStroke * unit));
      // At the top the mix towards `light` is 0.06 * 3 = 0.18, and it fades to nothing at the
      // bottom.
      const float gloss = 0.06f * (1 - p.y / static_cast<float>(height));  // lighter towards the top
      Color c = painter::mixed(board, light, gloss * 3);
      // The same one-pixel soft edge as in Canvas::fill; the board is opaque, so mixing the
      // colours is enough and alpha stays 255.
      c = painter::mixed(c, ink, std::clamp(0.5f - frame, 0.0f, 1.0f));
      c = painter::mixed(c, ink, std::clamp(0.5f - letters, 0.0f, 1.0f));
      auto* px = &picture->rgba[(static_cast<std::size_t>(row) * width + x) * 4];
      px[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
      px[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
      px[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
      px[3] = 255;
    }
  SpriteRef sign = std::make_shared<const Sprite>(Sprite{"sign:" + text, std::move(picture)});
  painted.emplace(std::string(name), sign);
  return sign;
}

}  // namespace ct::townTextures
