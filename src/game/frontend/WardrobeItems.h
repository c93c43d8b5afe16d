#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/Math.h"
#include "runtime/ui/Sprite.h"

namespace ct {

class GameObject;
struct Material;

// One wearable. A texture item puts its texture (and tint) on a part of the rider (the
// material every shape of that part shares); an object item shows an object the rider
// wears and hides the other objects of its category.
struct Items {
  std::string Name;
  std::shared_ptr<Material> characterpart;
  SpriteRef sprites;  // the item's button picture
  Color spriteColor{1, 1, 1, 1};
  SpriteRef texture;
  Color tint{1, 1, 1, 1};
  GameObject* Object = nullptr;
  GameObject* inner_button = nullptr;
  int price = 0;

  bool isTextureItem() const { return texture && characterpart; }
  bool isObjectItem() const { return Object != nullptr; }
};

struct Categories {
  std::string Name;
  GameObject* MainButton = nullptr;
  std::vector<Items> Item;  // item 0 is the category's default
};

namespace wardrobe {

inline constexpr const char* kMissingPart = "You missed something in inspector panel, please check it and try again";

// Puts the item on the rider; false (and the debug line above) for an item that is neither kind.
bool apply(Categories& category, int item);
// The saved item of a category, as a level or a later visit puts it back: a texture item
// wears its texture on the part of the category's default item.
void applySaved(Categories& category, int item);

}  // namespace wardrobe
}  // namespace ct
