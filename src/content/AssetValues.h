#pragma once
#include <string_view>

#include "runtime/Math.h"

namespace pugi {
class xml_node;
}

namespace ct::assets {

// Reads attribute `name` of `node` into `field` when it is a finite number in [low, high];
// otherwise the default stays and the warning names `file`. A missing attribute is silent.
void number(pugi::xml_node node, const char* file, const char* name, float& field, float low, float high);

// "#rrggbb" as an opaque colour; anything else is false and leaves `out` alone.
bool colour(std::string_view text, Color& out);

}  // namespace ct::assets
