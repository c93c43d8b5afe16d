#pragma once
#include <string_view>

#include "runtime/ui/Sprite.h"

namespace ct::sprites {

// The sprite of that name from assets/sprites/<name>.png, loaded once and shared; a sprite
// whose file is missing keeps its name and no pixels: the renderer draws the art it knows
// by that name ("star", "lock", "marker", "cash", "button", "frame", "knob"), else a plain tinted panel.
SpriteRef named(std::string_view name);

}  // namespace ct::sprites
