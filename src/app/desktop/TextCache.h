#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/desktop/GlTexture.h"

typedef struct _TTF_Font TTF_Font;

namespace ct::desktop {

enum class TextSide { Left, Centre, Right };

// Texts rendered by SDL_ttf into textures, white so that a text's colour tints them, kept
// while they are drawn. Bounded between frames: at most kMaxEntries textures and kMaxTexels
// texels, the least recently drawn going first, but never one the frame being drawn uses
// (its batch is sent later); `endFrame` trims what a crowded frame added. Longer texts are
// cut at kMaxBytes.
class TextCache {
 public:
  static constexpr std::size_t kMaxEntries = 1024;
  static constexpr long long kMaxTexels = 32ll * 1024 * 1024;
  static constexpr std::size_t kMaxBytes = 4096;

  TextCache();
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // False (with the reason) when the fonts cannot be opened; texts are then not drawn.
  bool init(std::string& error);
  // Lines wrap at `wrapWidth` pixels (0: only at line breaks) and line up on `side`.
  const GlTexture* get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextSide side, long long frame);
  // Where a text's lines break at `wrapWidth` pixels (at spaces and line breaks; a word wider
  // than the width gets a line of its own), each line's bytes and width, and the line pitch.
  struct Line {
    std::size_t begin = 0, end = 0;
    int width = 0;
  };
  struct Lines {
    std::vector<Line> lines;
    int lineSkip = 0, height = 0;  // height: from the first line's top to the last one's bottom
  };
  Lines layout(std::string_view text, int pixelSize, bool bold, int wrapWidth);
  std::size_t size() const { return entries_.size(); }
  void endFrame();

  static std::filesystem::path fontFile(bool bold);

 private:
  using Key = std::tuple<std::string, int, bool, int, TextSide>;
  struct Entry {
    GlTexture texture;
    long long lastUsed = 0;
  };
  TTF_Font* font(int pixelSize, bool bold);
  // Drops the least recently drawn texts drawn before `frame` until `texels` more fit.
  void makeRoom(long long texels, long long frame);

  bool ready_ = false;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<Key, Entry> entries_;
  long long texels_ = 0;
};

}  // namespace ct::desktop
