#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "app/desktop/GlTexture.h"

namespace ct::desktop {

// Pictures packed side by side into a few large textures (pages), so that the UI's texts are
// drawn from one texture in few draws and a new text uploads only the glyphs not seen before.
class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr std::size_t kMaxPages = 4;

  struct Place {
    const GlTexture* page = nullptr;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  };

  GlyphAtlas() = default;
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Copies RGBA rows in; nothing for a picture larger than a page.
  Place add(const std::uint8_t* rgba, int width, int height, int rowPixels);
  // Between frames, when the pages outgrew kMaxPages: every page goes (and every Place with them).
  bool trim();
  std::size_t pages() const { return pages_.size(); }

 private:
  struct Page {
    GlTexture texture;
    int x = 0, y = 0, shelfHeight = 0;  // the packing pen and the height of the current shelf
  };
  Page& newPage();

  std::deque<Page> pages_;  // a deque, so that pointers to the pages stay put as pages are added
};

}  // namespace ct::desktop
