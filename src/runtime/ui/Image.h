#pragma once
#include <memory>

#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/ui/Sprite.h"
#include "runtime/ui/UiMaterial.h"

namespace ct {

// A UI picture: a sprite (or a plain panel when none) tinted by `color`; filled images
// show only `fillAmount` (0 to 1) of themselves.
class Image : public Behaviour<Image> {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  SpriteRef sprite;
  Color color{1, 1, 1, 1};
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;
  bool raycastTarget = true;
  // Drawn by this shader instead of the sprite, when set.
  std::shared_ptr<UiMaterial> material;
};

}  // namespace ct
