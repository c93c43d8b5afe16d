#include "content/LevelCharacters.h"

#include "content/Shapes.h"
#include "game/common/CharacterBuilder.h"
#include "game/gameplay/Facing.h"
#include "game/gameplay/boymovement.h"
#include "game/gameplay/idlescript.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/animation/Animator.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Camera.h"

namespace ct {
namespace {

const Color kShopRed{0.85f, 0.15f, 0.12f, 1};

CharacterLook shopLook() {
  CharacterLook look;
  look.shirt = kShopRed;
  look.trousers = {0.2f, 0.2f, 0.25f, 1};
  look.headwear = Headwear::Cap;
  look.headwearColor = kShopRed;
  return look;
}

}  // namespace

GameObject& shopHost(Engine& engine) {
  GameObject& host = BuildCharacter(engine, shopLook(), CharacterKind::Customer, "StartCharacter");
  // The shop takes the order on the phone while the briefing runs.
  if (auto* anim = host.GetComponent<Animator>()) anim->defaultState = "phone";
  return host;
}

GameObject& walkerTemplate(Engine& engine) {
  GameObject& walker = BuildCharacter(engine, shopLook(), CharacterKind::Walker, "CutsceneCharacter");
  GameObject& box = shape(engine, &walker, PrimitiveShape::Box, "Pizza", {0, 1.05f, 0.42f}, {0.6f, 0.1f, 0.6f},
                          {0.95f, 0.85f, 0.6f, 1});
  box.tag = "Pizza";
  // A weightless body on the cut-scene layer, placed by its walk each frame: it meets the
  // trigger in front of the customer and nothing else (a kinematic body meets no trigger).
  walker.layer = kCutsceneLayer;
  auto& body = walker.AddComponent<Rigidbody>();
  body.useGravity = false;
  body.constraints = RigidbodyConstraints::FreezeRotation;
  auto& capsule = walker.AddComponent<CapsuleCollider>();
  capsule.radius = 0.3f;
  capsule.height = 1.2f;
  capsule.center = {0, 1.1f, 0};
  auto& walk = walker.AddComponent<boymovement>();
  walk.speed = 1.6f;
  walk.piza = &box;
  // While the main camera is hidden this one, riding over the walker's shoulder, is the view:
  // the hand-over is always on screen.
  GameObject& view = engine.CreateObject("CutsceneCamera", &walker);
  const Vec3 eye{2.4f, 2.3f, -3.4f}, look{0, 1.1f, 2.0f};
  view.transform().localPosition = eye;
  view.transform().localRotation = uprightTowards(look - eye);
  auto& camera = view.AddComponent<Camera>();
  camera.depth = -1;
  camera.farClipPlane = 400;
  walker.SetActive(false);
  return walker;
}

GameObject& customer(Engine& engine, GameObject& spot, Color shirt) {
  CharacterLook look;
  look.shirt = shirt;
  GameObject& c = BuildCharacter(engine, look, CharacterKind::Customer, "Customer", &spot);
  GameObject* hand = findPart(c, "RightHand");
  c.AddComponent<idlescript>().hand = hand ? hand : &c;
  return c;
}

GameObject& pedestrian(Engine& engine, GameObject& parent, Color shirt, bool glasses) {
  CharacterLook look;
  look.shirt = shirt;
  look.glasses = glasses;
  return BuildCharacter(engine, look, CharacterKind::Pedestrian, "Pedestrian", &parent);
}

}  // namespace ct
