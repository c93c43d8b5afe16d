#pragma once
#include <memory>
#include <string>

#include "runtime/Picture.h"

namespace ct {

// A picture that UI images show. Named sprites come from assets/; downloaded ones carry
// their pixels. Shared and never changed after creation.
struct Sprite {
  std::string name;
  std::shared_ptr<const Picture> picture;
};
using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace ct
