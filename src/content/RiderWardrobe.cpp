/*
 * Turns the wardrobe configuration into the categories a rider can wear. Each configured item
 * becomes either a group of primitives parented to the rider, or a reference to one of the rig's
 * materials plus the texture and tint to give it. The finished list goes back to the caller, or
 * into a Customizationapplyer through addOutfitApplier. Wear points and the CharacterRig are
 * looked up during the call, so the rider must be fully built first.
 */
#include "content/RiderWardrobe.h"

#include "content/Sprites.h"
#include "content/WardrobePictures.h"
#include "game/common/CharacterBuilder.h"
#include "game/common/CharacterRig.h"
#include "game/frontend/Charactercustomization.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/render/MeshRenderer.h"

namespace ct {
namespace {

const Color kDark{0.08f, 0.08f, 0.1f, 1};

GameObject& piece(Engine& engine, GameObject& parent, PrimitiveShape shape, const char* name, Vec3 at, Vec3 size,
                  Color color) {
  MeshRenderer& r = CreatePrimitive(engine, shape, name, &parent, color);
  r.transform().localPosition = at;
  r.transform().localScale = size;
  return r.gameObject();
}

// A wear point of the figure ("HeadTop", "Face", "Back"); the figure itself if it has none.
GameObject* point(GameObject& rider, const char* name) {
  // Falling back to the rider keeps the object attached and moving with the figure, though it then
  // sits at the figure's origin.
  GameObject* p = findPart(rider, name);
  return p ? p : &rider;
}

// One wearable object, built hidden under its wear point.
GameObject* buildObject(Engine& engine, GameObject& rider, const assets::WardrobeItem& item) {
  const std::string& kind = item.object;
  const Color c = item.color;
  GameObject* holder = nullptr;
  // Creates the parent object and also stores it in `holder`, which the end of the function
  // dereferences. A new kind must therefore call make() before it adds pieces.
  auto make = [&](const char* where) -> GameObject& {
    holder = &engine.CreateObject("Wear_" + kind, point(rider, where));
    return *holder;
  };
  if (kind == "none") {
    // "none" gets an empty holder, so wearing nothing is a real object and differs from the null
    // of an unknown kind.
    make("HeadTop");
  } else if (kind == "cap") {
    GameObject& h = make("HeadTop");
    piece(engine, h, PrimitiveShape::Sphere, "Cap", {0, -0.03f, -0.01f}, {0.275f, 0.17f, 0.28f}, c);
    piece(engine, h, PrimitiveShape::Box, "Brim", {0, -0.05f, 0.15f}, {0.2f, 0.02f, 0.12f}, c);
  } else if (kind == "helmet") {
    GameObject& h = make("HeadTop");
    piece(engine, h, PrimitiveShape::Sphere, "Helmet", {0, -0.07f, -0.01f}, {0.32f, 0.27f, 0.33f}, c);
    piece(engine, h, PrimitiveShape::Box, "Visor", {0, -0.02f, 0.155f}, {0.26f, 0.025f, 0.1f}, kDark);
  } else if (kind == "beanie") {
    GameObject& h = make("HeadTop");
    piece(engine, h, PrimitiveShape::Sphere, "Beanie", {0, -0.01f, -0.015f}, {0.28f, 0.2f, 0.28f}, c);
    piece(engine, h, PrimitiveShape::Sphere, "Bobble", {0, 0.1f, -0.015f}, {0.07f, 0.07f, 0.07f}, {1, 1, 1, 1});
  } else if (kind == "sunglasses" || kind == "roundglasses") {
    GameObject& h = make("Face");
    // Round glasses have lenses in the item's colour. Sunglasses keep dark lenses, and the colour
    // reaches only the bridge.
    const bool round = kind == "roundglasses";
    // The lens is thin along y (0.006); the 90 degree turn about x points that thin side along z,
    // so the flat disc faces forward.
    for (float x : {-0.05f, 0.05f})
      piece(engine, h, PrimitiveShape::Cylinder, "Lens", {x, 0, 0.02f},
            round ? Vec3{0.055f, 0.006f, 0.055f} : Vec3{0.07f, 0.006f, 0.05f}, round ? c : kDark)
          .transform()
          .localRotation = Quat::euler(90, 0, 0);
    piece(engine, h, PrimitiveShape::Box, "Bridge", {0, 0.005f, 0.02f}, {0.05f, 0.01f, 0.01f}, c);
  } else if (kind == "deliverybox") {
    GameObject& h = make("Back");
    piece(engine, h, PrimitiveShape::Box, "DeliveryBox", {0, 0, -0.14f}, {0.36f, 0.38f, 0.28f}, c);
    piece(engine, h, PrimitiveShape::Box, "BoxLid", {0, 0.2f, -0.14f}, {0.37f, 0.03f, 0.29f}, {1, 1, 1, 1});
  } else if (kind == "satchel") {
    GameObject& h = make("Back");
    piece(engine, h, PrimitiveShape::Box, "Satchel", {0, -0.05f, -0.08f}, {0.3f, 0.26f, 0.12f}, c);
    piece(engine, h, PrimitiveShape::Box, "Flap", {0, 0.06f, -0.12f}, {0.31f, 0.08f, 0.06f}, kDark);
  } else {
    Log::warning("Wardrobe item \"" + item.name + "\": unknown object \"" + kind + "\"");
    return nullptr;
  }
  // Hiding the holder hides its pieces with it, so one switch puts the whole object on or off.
  holder->SetActive(false);
  return holder;
}

struct RiderParts {
  std::shared_ptr<Material> shirt, trousers, gloves, shoes;
  // Hands out the rig's own material, not a copy, so items of the same part share one. An unknown
  // part name gives null.
  std::shared_ptr<Material> of(const std::string& part) const {
    if (part == "shirt") return shirt;
    if (part == "trousers") return trousers;
    if (part == "gloves") return gloves;
    if (part == "shoes") return shoes;
    return nullptr;
  }
};

// A rider without a CharacterRig yields four null materials; its texture items then keep only
// name, price and picture.
RiderParts partsOf(GameObject& rider) {
  if (auto* rig = rider.GetComponent<CharacterRig>()) return {rig->shirt, rig->trousers, rig->gloves, rig->shoes};
  return {};
}

}  // namespace

std::vector<Categories> riderCategories(Engine& engine, GameObject& rider,
                                        const std::vector<assets::WardrobeCategory>& config, bool pictures) {
  std::vector<Categories> out;
  const RiderParts parts = partsOf(rider);
  for (const auto& c : config) {
    Categories category;
    category.Name = c.name;
    for (const auto& i : c.items) {
      Items item;
      item.Name = i.name;
      item.price = i.price;
      if (pictures) item.sprites = wardrobePictures::item(c, i);
      if (c.objects) {
        item.Object = buildObject(engine, rider, i);
      } else if (auto part = parts.of(c.part)) {
        item.characterpart = part;
        item.texture = sprites::named("pattern_" + i.pattern);
        item.tint = i.color;
      }
      // Added even when no object or material was found: skipping an item would shift the index of
      // those after it.
      category.Item.push_back(std::move(item));
    }
    out.push_back(std::move(category));
  }
  return out;
}

// Call it once per rider, because each call builds another full set of hidden objects.
Customizationapplyer& addOutfitApplier(Engine& engine, GameObject& rider) {
  auto& applier = rider.AddComponent<Customizationapplyer>();
  applier.Category = riderCategories(engine, rider, assets::wardrobe());
  return applier;
}

}  // namespace ct
