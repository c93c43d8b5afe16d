#pragma once
#include <map>
#include <memory>
#include <string>

#include "app/desktop/GlTexture.h"
#include "runtime/ui/Sprite.h"

namespace ct::desktop {

// Textures for the sprites images show: a sprite's own pixels, or the drawn art of its name.
// A texture stays until the end of the frame that last drew it, since a queued batch still
// needs it; `endFrame` then drops the textures of sprites that are gone and keeps at most
// kMaxSprites, the least recently drawn making room.
class TextureCache {
 public:
  static constexpr std::size_t kMaxSprites = 256;

  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  const GlTexture& white();
  // Nothing when the sprite has neither pixels nor drawn art: the image is a plain panel.
  const GlTexture* forSprite(const SpriteRef& sprite, long long frame);
  const GlTexture* named(const std::string& name);
  void endFrame();
  std::size_t size() const { return sprites_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Sprite> sprite;
    GlTexture texture;
    long long lastUsed = 0;
  };
  GlTexture white_;
  std::map<const Sprite*, Entry> sprites_;
  std::map<std::string, GlTexture, std::less<>> art_;
};

}  // namespace ct::desktop
