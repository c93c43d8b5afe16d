#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/desktop/GlyphAtlas.h"

typedef struct _TTF_Font TTF_Font;

namespace ct::desktop {

enum class TextSide { Left, Centre, Right };

// One glyph of a laid-out text: its box in pixels from the text's top left, and its picture.
struct TextGlyph {
  float x = 0, y = 0, width = 0, height = 0;
  GlyphAtlas::Place place;
};

// A text laid out in lines: its size in pixels and its glyphs.
struct TextBlock {
  int width = 0, height = 0;
  std::vector<TextGlyph> glyphs;
};

// Texts laid out from glyphs that SDL_ttf renders once each (white, so that a text's colour
// tints them) into the glyph atlas: a text that changes, as the clock does, uploads nothing
// unless it shows a glyph not seen before at its size. At most kMaxEntries laid-out texts
// are kept between frames, the least recently drawn going first; when the atlas outgrows its
// pages, everything is laid out again from the next frame. Longer texts are cut at kMaxBytes.
class TextCache {
 public:
  static constexpr std::size_t kMaxEntries = 1024;
  static constexpr std::size_t kMaxBytes = 4096;

  TextCache();
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // False (with the reason) when the fonts cannot be opened; texts are then not drawn.
  bool init(std::string& error);
  // Lines wrap at `wrapWidth` pixels (0: only at line breaks) and line up on `side`; centred
  // ones are balanced (see `layout`). Null for a text that shows nothing.
  const TextBlock* get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextSide side, long long frame);
  // Where a text's lines break at `wrapWidth` pixels (at spaces and line breaks; a word wider
  // than the width gets a line of its own), each line's bytes and width, and the line pitch.
  // `get` breaks its lines so too.
  struct Line {
    std::size_t begin = 0, end = 0;
    int width = 0;
  };
  struct Lines {
    std::vector<Line> lines;
    int lineSkip = 0, height = 0;  // height: from the first line's top to the last one's bottom
  };
  // `balanced`: lines of about even length, as few as at the full width, so a short last
  // line is not left alone under a long one.
  Lines layout(std::string_view text, int pixelSize, bool bold, int wrapWidth, bool balanced = false);
  std::size_t size() const { return entries_.size(); }
  std::size_t glyphs() const { return glyphs_.size(); }
  void endFrame();
  GlyphAtlas& atlas() { return atlas_; }

  static std::filesystem::path fontFile(bool bold);

 private:
  using Key = std::tuple<std::string, int, bool, int, TextSide>;
  struct Glyph {
    GlyphAtlas::Place place;
    int left = 0, width = 0, height = 0;  // the picture's left edge from the pen, and its size
    int advance = 0;
  };
  struct Entry {
    TextBlock block;
    long long lastUsed = 0;
  };
  TTF_Font* font(int pixelSize, bool bold);
  const Glyph& glyph(TTF_Font* f, int pixelSize, bool bold, char32_t c);
  // A piece's width in pixels and how far its glyphs reach left of its pen (0 or less).
  int measure(TTF_Font* f, int pixelSize, bool bold, std::string_view piece, int* reach = nullptr);
  TextBlock place(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextSide side);

  bool ready_ = false;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<std::tuple<int, bool, char32_t>, Glyph> glyphs_;
  std::map<Key, Entry> entries_;
  GlyphAtlas atlas_;
};

}  // namespace ct::desktop
