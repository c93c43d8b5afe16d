/*
 * Turns attribute text into checked numbers and colours, writing to the caller's variable only
 * once the value has passed.
 */
#include "content/AssetValues.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <string>

#include "runtime/Log.h"

namespace ct::assets {

void number(pugi::xml_node node, const char* file, const char* name, float& field, float low, float high) {
  auto a = node.attribute(name);
  if (!a) return;
  const float v = a.as_float(NAN);
  // Both bounds are inclusive, and the finite check keeps out NaN and infinity.
  if (std::isfinite(v) && v >= low && v <= high) {
    field = v;
    return;
  }
  Log::warning(std::string("Asset ") + file + ": " + name + " \"" + a.value() + "\" is out of range; the default is kept");
}

bool colour(std::string_view text, Color& out) {
  if (text.size() != 7 || text[0] != '#') return false;
  char* end = nullptr;
  const std::string hex(text.substr(1));
  const unsigned long v = std::strtoul(hex.c_str(), &end, 16);
  // strtoul stops at the first character it cannot read, so "#12x456" ends early and is refused.
  // "#ff8000" gives 1, 128/255 and 0.
  if (end != hex.c_str() + hex.size()) return false;
  out = {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1};
  return true;
}

}  // namespace ct::assets
