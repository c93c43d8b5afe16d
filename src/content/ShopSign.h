#pragma once
#include <string_view>

#include "runtime/ui/Sprite.h"

namespace ct::townTextures {

// A shop's sign board painted in code: the name in capitals, red on a warm yellow, inside a
// red frame, filling the board once (kSignAspect wide for each unit high). Letters other
// than A-Z and digits are left as gaps.
inline constexpr float kSignAspect = 4;
SpriteRef shopSign(std::string_view name);

}  // namespace ct::townTextures
