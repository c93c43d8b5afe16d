/*
 * Works out the flat colour of the wheel's sector at a given turn, the last sector being a grey.
 */
#include "app/desktop/ColorWheelArt.h"

#include <algorithm>
#include <cmath>

#include "runtime/ColorHsv.h"
#include "runtime/ui/UiMaterial.h"

namespace ct::desktop {

Color colorWheelAt(const UiMaterial& m, float turns) {
  const float n = std::max(2.0f, std::round(m.GetFloat("_ColorsCount", 24)));
  const float w = std::max(1.0f, std::round(m.GetFloat("_WheelsCount", 2)));
  const float sat = m.GetFloat("_Sat", 1), val = m.GetFloat("_Val", 1);
  float h = (turns + m.GetFloat("_StartingAngle") / 360 + std::fmod(m.GetFloat("_Hue"), w)) / w;
  h -= std::floor(h);
  if (h > 1 - 1 / n) return HSVToRGB(0, 0, (val - sat + 0.75f) / 1.5f);
  // With 24 colours, h = 0.5 gives hue 12 / 23, about 0.522; the grey takes the 24th place.
  return HSVToRGB(std::trunc(h * n) / (n - 1), sat, val);
}

}  // namespace ct::desktop
