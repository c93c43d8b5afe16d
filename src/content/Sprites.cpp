#include "content/Sprites.h"

#include <map>
#include <memory>
#include <string>

namespace ct::sprites {

SpriteRef named(std::string_view name) {
  static std::map<std::string, SpriteRef, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::string(name);
  return cache.emplace(std::string(name), sprite).first->second;
}

}  // namespace ct::sprites
