#pragma once
#include <string_view>

#include "content/FrontendAssets.h"
#include "runtime/ui/Sprite.h"

namespace ct::wardrobePictures {

// The picture on an item's button: the garment or object in its colour and pattern, outlined
// so that it reads on a light card whatever its colour; a default "none" item shows a crossed
// circle. Painted once per look and shared.
SpriteRef item(const assets::WardrobeCategory& category, const assets::WardrobeItem& item);

// An emote button's icon, white so that the image's colour tints it: "wave", "clap", "cheer",
// "dance"; any other name gives a plain star.
SpriteRef emote(std::string_view icon);

}  // namespace ct::wardrobePictures
