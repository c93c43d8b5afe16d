#pragma once
#include "runtime/Math.h"

namespace ct {
struct UiMaterial;
}

namespace ct::desktop {

// The colour wheel's shader: the colour shown at a direction of the wheel (in turns,
// counter-clockwise from the right) for the material's "_StartingAngle", "_ColorsCount",
// "_WheelsCount", "_Hue", "_Sat" and "_Val". A segment is 1/"_ColorsCount" of a pass through
// the hues, a pass takes "_WheelsCount" turns, the last segment is grey; "_Hue" turns the wheel.
Color colorWheelAt(const UiMaterial& material, float turns);

}  // namespace ct::desktop
