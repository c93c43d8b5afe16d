/*
 * Puts a wardrobe item on the rider, either by changing the material of a body part or by showing
 * one object in place of the others in its category. apply reports whether the item could be worn,
 * while applySaved quietly ignores an item it cannot use.
 */
#include "game/frontend/WardrobeItems.h"

#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/render/MeshRenderer.h"

namespace ct::wardrobe {
namespace {

void wearTexture(const Items& item, Material& part) {
  part.texture = item.texture;
  part.color = item.tint;
}

void wearObject(Categories& category, const Items& item) {
  for (auto& other : category.Item)
    if (other.Object) other.Object->SetActive(false);
  // Shown after the loop, which has hidden this object too.
  item.Object->SetActive(true);
}

}  // namespace

bool apply(Categories& category, int item) {
  if (item < 0 || item >= static_cast<int>(category.Item.size())) return false;
  Items& chosen = category.Item[static_cast<std::size_t>(item)];
  // An item that is both kinds counts as a texture item.
  if (chosen.isTextureItem()) {
    wearTexture(chosen, *chosen.characterpart);
    return true;
  }
  if (chosen.isObjectItem()) {
    wearObject(category, chosen);
    return true;
  }
  Log::info(kMissingPart);
  return false;
}

void applySaved(Categories& category, int item) {
  if (item < 0 || item >= static_cast<int>(category.Item.size())) return;
  Items& saved = category.Item[static_cast<std::size_t>(item)];
  // The index check has already ruled out an empty list, so front() exists.
  const auto& part = category.Item.front().characterpart;
  if (saved.texture && part)
    wearTexture(saved, *part);
  else if (saved.isObjectItem())
    wearObject(category, saved);
}

}  // namespace ct::wardrobe
