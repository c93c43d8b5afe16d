/*
 * Turns a list index into an entry's text or picture, checking it against that getter's own
 * vector, since carSprites can be shorter than _contents.
 */
#include "game/frontend/Mylistbox.h"

namespace ct {

std::string Mylistbox::GetListContent(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= _contents.size()) return {};
  return std::to_string(_contents[static_cast<std::size_t>(index)]);
}

SpriteRef Mylistbox::GetListContentSprite(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= carSprites.size()) return nullptr;
  return carSprites[static_cast<std::size_t>(index)];
}

}  // namespace ct
