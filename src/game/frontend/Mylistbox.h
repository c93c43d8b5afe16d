#pragma once
#include <string>
#include <vector>

#include "runtime/Component.h"
#include "runtime/ui/Sprite.h"

namespace ct {

// Data source of a circular scrolling list: entries 1 to 10 with one picture each.
class Mylistbox : public Behaviour<Mylistbox> {
 public:
  std::vector<int> _contents{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<SpriteRef> carSprites;

  // Out-of-range indexes give an empty text and no picture.
  std::string GetListContent(int index) const;
  SpriteRef GetListContentSprite(int index) const;
  int GetListLength() const { return static_cast<int>(_contents.size()); }
};

}  // namespace ct
