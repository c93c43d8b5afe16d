/*
 * Finds sprites by name, reading and decoding the PNG on the first request and answering later
 * ones from a map kept for the whole run.
 */
#include "content/Sprites.h"

#include <map>
#include <memory>
#include <string>

#include "content/Assets.h"
#include "platform/picture/PictureCodec.h"
#include "runtime/AtomicFile.h"
#include "runtime/Log.h"

namespace ct::sprites {
namespace {

// 16 MiB: the most that is read from one sprite file.
constexpr std::size_t kMaxSpriteFile = 16u << 20;

std::shared_ptr<const Picture> load(std::string_view name) {
  // Only plain names: a name never reaches outside assets/sprites/.
  if (!assets::plainName(name)) return nullptr;
  const auto path = assets::folder() / "sprites" / (std::string(name) + ".png");
  auto bytes = readFileBounded(path, kMaxSpriteFile);
  if (!bytes) return nullptr;
  auto decoded = decodePicture(*bytes);
  if (!decoded.ok()) {
    Log::warning("Sprite " + path.string() + " not read: " + decoded.error);
    return nullptr;
  }
  return std::make_shared<const Picture>(std::move(decoded.picture));
}

}  // namespace

SpriteRef named(std::string_view name) {
  static std::map<std::string, SpriteRef, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::string(name);
  // May be null for a refused name, or a file that is missing or cannot be decoded. The sprite is
  // cached all the same, so a failed load is not tried again during the run.
  sprite->picture = load(name);
  return cache.emplace(std::string(name), sprite).first->second;
}

}  // namespace ct::sprites
