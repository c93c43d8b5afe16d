/*
 * Turns strings into blocks of placed glyphs and keeps the results. get is the way in: on a miss,
 * place has layout break the text into lines, measure size them, and glyph render each character
 * once into the atlas. Fonts, glyphs and finished blocks are stored separately, so new text at a
 * known size reuses its glyphs. init must come first, and endFrame trims what has piled up, which
 * can end the life of blocks handed out before.
 */
#include "app/desktop/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ct::desktop {
namespace {

// UTF-8 to code points; a byte that starts no valid sequence reads as U+FFFD.
std::vector<char32_t> decode(const std::string& text) {
  std::vector<char32_t> out;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char b = p[i];
    // The leading bits give the length of the sequence, 0 for a byte that cannot start one. For
    // the bytes C3 A9 the length is 2, c starts as 3, and 3 * 64 + 0x29 makes 0xE9.
    int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t c = length == 1 ? b : length == 2 ? (b & 0x1f) : length == 3 ? (b & 0x0f) : (b & 0x07);
    bool valid = length > 0 && i + static_cast<std::size_t>(length) <= n;
    for (int k = 1; valid && k < length; ++k) {
      valid = (p[i + k] & 0xc0) == 0x80;
      c = (c << 6) | (p[i + k] & 0x3f);
    }
    if (!valid || c > 0x10ffff) {
      out.push_back(0xfffd);
      // Skips one byte, not the whole length, so a good character right after a broken one is
      // still read.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace

TextCache::TextCache() = default;

TextCache::~TextCache() {
  // Fonts must be closed before TTF_Quit. A null entry marks a font that did not open.
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ready_) TTF_Quit();
}

// An environment variable can replace the folder; set but empty, it is ignored.
std::filesystem::path TextCache::fontFile(bool bold) {
  std::filesystem::path folder = "/usr/share/fonts/truetype/dejavu";
  if (const char* dir = std::getenv("COURIER_FONT_DIR"); dir && *dir) folder = dir;
  return folder / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

bool TextCache::init(std::string& error) {
  if (!ready_) {
    if (TTF_Init() != 0) {
      error = std::string("SDL_ttf: ") + TTF_GetError();
      return false;
    }
    ready_ = true;
  }
  // Opens both weights at once, so a missing file is reported here and not as blank text later.
  for (bool bold : {false, true})
    if (!font(24, bold)) {
      error = "font " + fontFile(bold).string() + " cannot be opened: " + TTF_GetError();
      return false;
    }
  return true;
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = ready_ ? TTF_OpenFont(fontFile(bold).c_str(), pixelSize) : nullptr;
  // A failure is stored too, so later calls get null without trying the file again.
  fonts_[key] = f;
  return f;
}

// f must be the font of this size and weight, since the key does not include it. A glyph that
// fails to render is stored without a place in the atlas, so it is not tried again.
const TextCache::Glyph& TextCache::glyph(TTF_Font* f, int pixelSize, bool bold, char32_t c) {
  const auto key = std::make_tuple(pixelSize, bold, c);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &advance) == 0) {
    g.advance = advance;
    g.left = std::min(0, minx);  // a glyph reaching left of its pen ('j') is drawn from there
  }
  const SDL_Color white{255, 255, 255, 255};
  if (SDL_Surface* rendered = TTF_RenderGlyph32_Blended(f, c, white)) {
    if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0)) {
      g.width = rgba->w;
      g.height = rgba->h;
      // The atlas is given the row length in pixels: pitch is in bytes, four to a pixel, and may
      // include padding beyond the width.
      g.place = atlas_.add(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch / 4);
      SDL_FreeSurface(rgba);
    }
    SDL_FreeSurface(rendered);
  }
  return glyphs_.emplace(key, g).first->second;
}

// The width is that of the drawn extent, not the sum of advances. A lone glyph with left -2 and
// width 8 spans -2 to 6 and measures 8, and reach returns the -2 so place can shift the pen right
// by it. The pen must move here just as it does in place, or lines would not fit the widths found.
int TextCache::measure(TTF_Font* f, int pixelSize, bool bold, std::string_view piece, int* reach) {
  const std::vector<char32_t> chars = decode(std::string(piece));
  int pen = 0, left = 0, right = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (i > 0) pen += TTF_GetFontKerningSizeGlyphs32(f, chars[i - 1], chars[i]);
    const Glyph& g = glyph(f, pixelSize, bold, chars[i]);
    left = std::min(left, pen + g.left);
    right = std::max(right, pen + g.left + g.width);
    pen += g.advance;
  }
  if (reach) *reach = left;
  return right - left;
}

TextBlock TextCache::place(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextSide side) {
  TextBlock block;
  TTF_Font* f = font(pixelSize, bold);
  // Centred lines are balanced, as a typed text's are, so no word is left alone on the last one.
  const Lines lines = layout(text, pixelSize, bold, wrapWidth, side == TextSide::Centre);
  if (!f || lines.lines.empty()) return block;
  for (const Line& line : lines.lines) block.width = std::max(block.width, line.width);
  // Keeps the block's width above zero when its lines are all empty.
  block.width = std::max(block.width, 1);
  block.height = lines.height;
  for (std::size_t l = 0; l < lines.lines.size(); ++l) {
    const Line& line = lines.lines[l];
    const std::string_view piece = std::string_view(text).substr(line.begin, line.end - line.begin);
    int reach = 0;
    measure(f, pixelSize, bold, piece, &reach);
    const int offset = side == TextSide::Left    ? 0
                       : side == TextSide::Right ? block.width - line.width
                                                 : (block.width - line.width) / 2;
    int pen = offset - reach;
    const std::vector<char32_t> chars = decode(std::string(piece));
    for (std::size_t i = 0; i < chars.size(); ++i) {
      if (i > 0) pen += TTF_GetFontKerningSizeGlyphs32(f, chars[i - 1], chars[i]);
      const Glyph& g = glyph(f, pixelSize, bold, chars[i]);
      // Without a page there is nothing to draw, but the pen still moves on.
      if (g.place.page)
        block.glyphs.push_back({static_cast<float>(pen + g.left), static_cast<float>(static_cast<int>(l) * lines.lineSkip),
                                static_cast<float>(g.width), static_cast<float>(g.height), g.place});
      pen += g.advance;
    }
  }
  return block;
}

void TextCache::endFrame() {
  if (atlas_.trim()) {  // every glyph's place is gone with the pages
    glyphs_.clear();
    entries_.clear();
    return;
  }
  if (entries_.size() <= kMaxEntries) return;
  // Sorted by last use, the oldest entries go until kMaxEntries are left. Erasing from a map
  // leaves the other iterators valid.
  std::vector<std::map<Key, Entry>::iterator> byAge;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) byAge.push_back(it);
  std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
  for (std::size_t i = 0; i + kMaxEntries < byAge.size(); ++i) entries_.erase(byAge[i]);
}

TextCache::Lines TextCache::layout(std::string_view text, int pixelSize, bool bold, int wrapWidth, bool balanced) {
  if (balanced) {
    const std::size_t count = layout(text, pixelSize, bold, wrapWidth).lines.size();
    if (count < 2) return layout(text, pixelSize, bold, wrapWidth);
    // The narrowest width that still takes no more lines.
    int low = wrapWidth / 2, high = wrapWidth;
    // Halves the range until it is within 2 pixels, moving high only to widths that keep the line
    // count. From 400, 300 is tried first; if the count holds, 250 is next.
    while (high - low > 2) {
      const int mid = (low + high) / 2;
      (layout(text, pixelSize, bold, mid).lines.size() > count ? low : high) = mid;
    }
    return layout(text, pixelSize, bold, high);
  }
  Lines out;
  pixelSize = std::clamp(pixelSize, 1, 256);
  TTF_Font* f = ready_ ? font(pixelSize, bold) : nullptr;
  if (!f) return out;
  text = text.substr(0, std::min(text.size(), kMaxBytes));
  const auto width = [&](std::size_t begin, std::size_t end) { return measure(f, pixelSize, bold, text.substr(begin, end - begin)); };
  std::size_t paragraph = 0;
  // The <= gives an empty last line after a trailing newline, so "a" with a newline makes two
  // lines.
  while (paragraph <= text.size()) {
    const std::size_t stop = std::min(text.find('\n', paragraph), text.size());
    Line line{paragraph, paragraph, 0};
    std::size_t at = paragraph;
    while (at < stop) {
      const std::size_t wordEnd = std::min(text.find(' ', at), stop);
      // Measures from the start of the line, not word by word, so spaces and kerning between words
      // count.
      const int w = width(line.begin, wordEnd);
      // The first word is taken even when wider than the wrap width, as it would fit no better on
      // another line. A width of 0 or less turns wrapping off.
      if (line.end == line.begin || wrapWidth <= 0 || w <= wrapWidth) {
        line.end = wordEnd;
        line.width = w;
      } else {
        out.lines.push_back(line);
        // The new line starts at the word itself, so the space at the break belongs to neither
        // line.
        line = {at, wordEnd, width(at, wordEnd)};
      }
      at = wordEnd + 1;
    }
    out.lines.push_back(line);
    paragraph = stop + 1;
  }
  out.lineSkip = TTF_FontLineSkip(f);
  // Three lines with a skip of 28 and a font height of 27 make 2 * 28 + 27 = 83.
  out.height = out.lineSkip * static_cast<int>(out.lines.size() - 1) + TTF_FontHeight(f);
  return out;
}

// The block stays owned by the cache, so the pointer should not be kept past endFrame. Null means
// there is nothing to draw.
const TextBlock* TextCache::get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextSide side,
                                long long frame) {
  if (text.empty() || !ready_) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 256);
  wrapWidth = std::clamp(wrapWidth, 0, 8192);
  // Built from the clamped and shortened values, so requests that lay out the same share one
  // entry.
  Key key{text.substr(0, kMaxBytes), pixelSize, bold, wrapWidth, side};
  auto it = entries_.find(key);
  if (it == entries_.end())
    it = entries_.emplace(key, Entry{place(std::get<0>(key), pixelSize, bold, wrapWidth, side), frame}).first;
  // Marks a hit as fresh as well, which is what endFrame sorts by.
  it->second.lastUsed = frame;
  return it->second.block.glyphs.empty() ? nullptr : &it->second.block;
}

}  // namespace ct::desktop
