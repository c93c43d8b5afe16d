/*
 * Packs pictures into shelves, left to right and top to bottom, on the newest page only; earlier
 * pages are not filled further. add moves that page's pen and returns texture coordinates with a
 * pointer to the page's texture, so a Place is good only until trim or the destructor deletes the
 * pages.
 */
#include "app/desktop/GlyphAtlas.h"

#include "app/desktop/Gl.h"

namespace ct::desktop {
namespace {

constexpr int kPadding = 1;  // clear texels between pictures, so filtering never mixes two

}  // namespace

GlyphAtlas::~GlyphAtlas() {
  for (Page& page : pages_) deleteTexture(page.texture);
}

GlyphAtlas::Page& GlyphAtlas::newPage() {
  const std::vector<std::uint8_t> clear(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
  Page& page = pages_.emplace_back();
  page.texture = uploadTexture(clear.data(), kPageSize, kPageSize, kPageSize, false);
  return page;
}

GlyphAtlas::Place GlyphAtlas::add(const std::uint8_t* rgba, int width, int height, int rowPixels) {
  if (width <= 0 || height <= 0 || width > kPageSize || height > kPageSize) return {};
  if (pages_.empty()) newPage();
  Page* page = &pages_.back();
  // With the pen at x = 1000, a picture 30 wide would end at 1030, past 1024, so it starts a shelf
  // below the tallest picture of this one.
  if (page->x + width > kPageSize) {  // the next shelf
    page->x = 0;
    page->y += page->shelfHeight + kPadding;
    page->shelfHeight = 0;
  }
  if (page->y + height > kPageSize) page = &newPage();
  glBindTexture(GL_TEXTURE_2D, page->texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
  glTexSubImage2D(GL_TEXTURE_2D, 0, page->x, page->y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The row length is context state; left set, it would skew later uploads of tightly packed rows.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  constexpr float size = kPageSize;
  const Place place{&page->texture, static_cast<float>(page->x) / size, static_cast<float>(page->y) / size,
                    static_cast<float>(page->x + width) / size, static_cast<float>(page->y + height) / size};
  page->x += width + kPadding;
  if (height > page->shelfHeight) page->shelfHeight = height;
  return place;
}

bool GlyphAtlas::trim() {
  if (pages_.size() <= kMaxPages) return false;
  for (Page& page : pages_) deleteTexture(page.texture);
  pages_.clear();
  return true;
}

}  // namespace ct::desktop
