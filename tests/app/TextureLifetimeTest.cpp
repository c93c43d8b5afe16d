#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OffscreenSupport.h"
#include "app/desktop/Gl.h"
#include "app/desktop/TextCache.h"
#include "app/desktop/TextureCache.h"
#include "content/UiKit.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Image.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// A picture of one colour of its own for the n-th image.
Color colourOf(int n) { return {static_cast<float>(n % 16) / 15.0f, static_cast<float>(n / 16 % 16) / 15.0f, 0.5f, 1}; }

SpriteRef solidSprite(int n) {
  const Color c = colourOf(n);
  auto picture = std::make_shared<Picture>();
  picture->width = picture->height = 4;
  for (int i = 0; i < 16; ++i)
    picture->rgba.insert(picture->rgba.end(), {static_cast<std::uint8_t>(c.r * 255), static_cast<std::uint8_t>(c.g * 255),
                                               static_cast<std::uint8_t>(c.b * 255), 255});
  return std::make_shared<const Sprite>(Sprite{"pixels" + std::to_string(n), picture});
}

class TextureLifetime : public EngineFixture {};

// More pictures in one frame than the sprite cache keeps: every image must still show its
// own, so textures the frame's batch has queued may not make room for later ones.
TEST_F(TextureLifetime, EveryPictureOfACrowdedFrameShowsItsOwnTexture) {
  constexpr int kImages = static_cast<int>(desktop::TextureCache::kMaxSprites) + 64;
  constexpr int kColumns = 40;
  GameObject& canvas = ui::canvas(engine(), "Canvas");
  for (int n = 0; n < kImages; ++n) {
    const Vec2 centre{16.0f + static_cast<float>(n % kColumns) * 31, 16.0f + static_cast<float>(n / kColumns) * 31};
    Image& img = ui::image(engine(), canvas, "Pic" + std::to_string(n), {{0, 0}, centre, {28, 28}}, {1, 1, 1, 1});
    img.sprite = solidSprite(n);
  }
  step();
  Picture frame;
  std::string error;
  ASSERT_TRUE(offscreen().capture(engine(), frame, error)) << error;
  int wrong = 0;
  for (int n = 0; n < kImages; ++n) {
    const int x = 16 + (n % kColumns) * 31, y = 16 + (n / kColumns) * 31;
    const auto* px = pixelAt(frame, x, y);
    const Color c = colourOf(n);
    const bool same = std::abs(px[0] - static_cast<int>(c.r * 255)) <= 2 &&
                      std::abs(px[1] - static_cast<int>(c.g * 255)) <= 2 && std::abs(px[2] - 127) <= 2;
    if (!same && ++wrong <= 5)
      ADD_FAILURE() << "image " << n << " shows (" << int(px[0]) << ", " << int(px[1]) << ", " << int(px[2]) << ")";
  }
  EXPECT_EQ(wrong, 0);
}

// The text cache keeps to its bound between frames, never by dropping a text or a glyph
// page the frame being drawn already uses; when the glyphs outgrow the atlas's pages, they
// all go between frames and the next frame lays its texts out again.
TEST(TextCacheLifetime, TextsAndGlyphPagesOfTheFrameBeingDrawnStayUntilItEnds) {
  desktop::OffscreenRenderer& renderer = offscreen();
  ASSERT_TRUE(renderer.makeCurrent());
  {
    desktop::TextCache texts;
    std::string error;
    ASSERT_TRUE(texts.init(error)) << error;
    constexpr std::size_t kTexts = desktop::TextCache::kMaxEntries + 8;
    const auto label = [](std::size_t i) { return "n" + std::to_string(i); };
    std::vector<const desktop::TextBlock*> blocks;
    for (std::size_t i = 0; i < kTexts; ++i) {
      const desktop::TextBlock* b = texts.get(label(i), 12, false, 0, desktop::TextSide::Left, 1);
      ASSERT_TRUE(b && !b->glyphs.empty());
      blocks.push_back(b);
    }
    EXPECT_EQ(texts.size(), kTexts);
    texts.endFrame();
    EXPECT_LE(texts.size(), desktop::TextCache::kMaxEntries);
    EXPECT_EQ(texts.get(label(kTexts - 1), 12, false, 0, desktop::TextSide::Left, 2), blocks.back());  // the newest stay

    // Large glyphs of many sizes fill more pages than are kept; all stay until the frame ends.
    std::vector<unsigned> pages;
    for (int size = 120; size < 256 && texts.atlas().pages() <= desktop::GlyphAtlas::kMaxPages; size += 4) {
      const desktop::TextBlock* b = texts.get("WMQ@#%&", size, true, 0, desktop::TextSide::Left, 3);
      ASSERT_TRUE(b);
      for (const auto& g : b->glyphs) pages.push_back(g.place.page->id);
    }
    ASSERT_GT(texts.atlas().pages(), desktop::GlyphAtlas::kMaxPages);
    for (unsigned id : pages) EXPECT_TRUE(glIsTexture(id)) << "a glyph page was dropped mid-frame";
    texts.endFrame();
    EXPECT_EQ(texts.size(), 0u);
    EXPECT_LE(texts.atlas().pages(), desktop::GlyphAtlas::kMaxPages);
    const desktop::TextBlock* again = texts.get("n1", 12, false, 0, desktop::TextSide::Left, 4);
    ASSERT_TRUE(again);
    EXPECT_TRUE(glIsTexture(again->glyphs.front().place.page->id));
  }
  renderer.release();
}

// A text that changes, as the clock does, is laid out from glyphs already in the atlas.
TEST(TextCacheLifetime, AChangingTextAddsOnlyGlyphsNotSeenBefore) {
  desktop::OffscreenRenderer& renderer = offscreen();
  ASSERT_TRUE(renderer.makeCurrent());
  {
    desktop::TextCache texts;
    std::string error;
    ASSERT_TRUE(texts.init(error)) << error;
    ASSERT_TRUE(texts.get("0:12", 40, true, 0, desktop::TextSide::Centre, 1));
    const std::size_t glyphs = texts.glyphs();
    EXPECT_EQ(glyphs, 4u);  // '0', ':', '1', '2'
    for (const char* clock : {"0:21", "1:20", "2:10", "12:01"}) ASSERT_TRUE(texts.get(clock, 40, true, 0, desktop::TextSide::Centre, 2));
    EXPECT_EQ(texts.glyphs(), glyphs);
    EXPECT_EQ(texts.atlas().pages(), 1u);
    ASSERT_TRUE(texts.get("0:13", 40, true, 0, desktop::TextSide::Centre, 3));
    EXPECT_EQ(texts.glyphs(), glyphs + 1);
  }
  renderer.release();
}

}  // namespace
}  // namespace ct::test
