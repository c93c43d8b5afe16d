#pragma once
#include "runtime/Math.h"

namespace ct {

// Hue, saturation and value from 0 to 1 (hue wraps) to red, green and blue; alpha 1.
Color HSVToRGB(float h, float s, float v);

}  // namespace ct
