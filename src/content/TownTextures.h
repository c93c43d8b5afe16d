#pragma once

#include "runtime/ui/Sprite.h"

namespace ct::townTextures {

// Pictures the town wears, painted in code once and shared. Each tiles: a material's
// `textureScale` says how many times it repeats across a face. They are light so that the
// material's colour tints them (a building's palette colour shows through its facade).

// One bay of one floor of a building front (about 3.2 m square, bottom row at the floor):
// a window with its frame and sill, and the ledge along the floor. Styles 0 to kFacadeStyles-1:
// plastered with tall windows, brick with small panes, an office's glass band.
inline constexpr int kFacadeStyles = 3;
SpriteRef facade(int style);
SpriteRef asphalt();   // fine grain, about 4 m square
SpriteRef paving();    // 2 × 2 slabs, about 1.2 m square
SpriteRef grass();     // blades and clover in a lawn, about 3 m square
// Road paint that repeats along the picture's height, with the asphalt between its marks:
// a zebra's stripe and gap (1.1 m), a centre line's dash and gap (6 m).
SpriteRef zebra();
SpriteRef dashes();

}  // namespace ct::townTextures
