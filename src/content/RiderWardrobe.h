#pragma once
#include <vector>

#include "content/FrontendAssets.h"
#include "game/frontend/WardrobeItems.h"

namespace ct {

class Customizationapplyer;
class Engine;
class GameObject;

// The wardrobe's categories on one rider made by BuildCharacter: texture items dress the
// rider's shared part materials, object items are built on its wear points ("HeadTop",
// "Face", "Back"), hidden until worn. Same order as assets/wardrobe.xml, so the wardrobe and
// every level agree on the "ItemId" numbers. With `pictures`, each item carries the picture
// its button shows (painted on first use); a rider that is only dressed needs none.
std::vector<Categories> riderCategories(Engine& engine, GameObject& rider,
                                        const std::vector<assets::WardrobeCategory>& config, bool pictures = false);

// The level's hook: dresses that rider in the bought outfit when the level starts.
Customizationapplyer& addOutfitApplier(Engine& engine, GameObject& rider);

}  // namespace ct
