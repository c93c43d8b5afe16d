/*
 * Hands out the GL textures that images are drawn with, from a single white pixel, art drawn by
 * name, and uploads of sprites' own pixels keyed by address. forSprite falls back to named when a
 * sprite has no pixels. endFrame has to come after the batch has drawn, because queued runs hold
 * texture ids that it may delete.
 */
#include "app/desktop/TextureCache.h"

#include <algorithm>
#include <vector>

#include "app/desktop/SpriteArt.h"

namespace ct::desktop {

TextureCache::~TextureCache() {
  deleteTexture(white_);
  for (auto& [key, entry] : sprites_) deleteTexture(entry.texture);
  for (auto& [name, texture] : art_) deleteTexture(texture);
}

const GlTexture& TextureCache::white() {
  if (!white_.id) {
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    white_ = uploadTexture(pixel, 1, 1, 1, false);
  }
  return white_;
}

const GlTexture* TextureCache::named(const std::string& name) {
  // A name without art is stored too, with id 0, so the drawing is tried once per name and later
  // calls return null from here.
  if (auto it = art_.find(name); it != art_.end()) return it->second.id ? &it->second : nullptr;
  GlTexture texture;
  if (auto art = drawSpriteArt(name)) {
    texture = uploadTexture(art->picture.rgba.data(), art->picture.width, art->picture.height, art->picture.width, true);
    texture.border = art->border;
    texture.drawnBorder = art->drawnBorder;
  }
  GlTexture& slot = art_.emplace(name, texture).first->second;
  return slot.id ? &slot : nullptr;
}

const GlTexture* TextureCache::forSprite(const SpriteRef& sprite, long long frame) {
  if (!sprite) return nullptr;
  if (!sprite->picture || sprite->picture->empty()) return named(sprite->name);
  auto it = sprites_.find(sprite.get());
  // The key is a bare address, which a new sprite can take over once the old one is freed. The
  // weak pointer tells the two apart, so the new sprite never shows the old picture.
  if (it != sprites_.end() && it->second.sprite.lock() != sprite) {
    deleteTexture(it->second.texture);
    sprites_.erase(it);
    it = sprites_.end();
  }
  if (it == sprites_.end()) {
    if (sprites_.size() >= kMaxSprites) {
      auto oldest = std::min_element(sprites_.begin(), sprites_.end(),
                                     [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
      // One drawn this frame may still be waiting in a batch: the cache grows until endFrame.
      if (oldest->second.lastUsed < frame) {
        deleteTexture(oldest->second.texture);
        sprites_.erase(oldest);
      }
    }
    const Picture& p = *sprite->picture;
    Entry entry{sprite, uploadTexture(p.rgba.data(), p.width, p.height, p.width, true), frame};
    entry.texture.border = spriteBorderFor(sprite->name, p.width);
    entry.texture.drawnBorder = entry.texture.border ? 20.0f : 0.0f;
    it = sprites_.emplace(sprite.get(), entry).first;
  }
  it->second.lastUsed = frame;
  return &it->second.texture;
}

void TextureCache::endFrame() {
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (it->second.sprite.expired()) {
      deleteTexture(it->second.texture);
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
  // Beyond this point the subtraction below cannot wrap under zero. With 300 textures left, the 44
  // least recently drawn go; erasing from a map leaves the other collected iterators valid.
  if (sprites_.size() <= kMaxSprites) return;
  std::vector<std::map<const Sprite*, Entry>::iterator> byAge;
  for (auto it = sprites_.begin(); it != sprites_.end(); ++it) byAge.push_back(it);
  std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
  for (std::size_t i = 0; i < byAge.size() - kMaxSprites; ++i) {
    deleteTexture(byAge[i]->second.texture);
    sprites_.erase(byAge[i]);
  }
}

}  // namespace ct::desktop
