#pragma once
#include <map>
#include <string>
#include <string_view>

namespace ct {

// A picture drawn by a shader of the renderer's instead of a sprite: the shader's name and
// its float properties ("_Hue", ...). The game sets the properties; the renderer reads them.
struct UiMaterial {
  std::string shader;
  std::map<std::string, float, std::less<>> floats;

  void SetFloat(std::string_view name, float value) { floats.insert_or_assign(std::string(name), value); }
  float GetFloat(std::string_view name, float fallback = 0.0f) const {
    auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
  }
};

}  // namespace ct
