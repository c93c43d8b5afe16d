#include "content/LevelCharacters.h"

#include "content/Shapes.h"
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

const Color kSkin{0.93f, 0.76f, 0.6f, 1};

}  // namespace

GameObject& person(Engine& engine, GameObject* parent, const std::string& name, Color shirt, Color trousers) {
  GameObject& p = engine.CreateObject(name, parent);
  shape(engine, &p, PrimitiveShape::Box, "Legs", {0, 0.42f, 0}, {0.42f, 0.84f, 0.26f}, trousers);
  shape(engine, &p, PrimitiveShape::Capsule, "Body", {0, 1.12f, 0}, {0.52f, 0.36f, 0.34f}, shirt);
  shape(engine, &p, PrimitiveShape::Sphere, "Head", {0, 1.72f, 0}, {0.34f, 0.38f, 0.34f}, kSkin);
  shape(engine, &p, PrimitiveShape::Box, "Cap", {0, 1.9f, 0.04f}, {0.36f, 0.1f, 0.42f}, {0.85f, 0.15f, 0.12f, 1});
  return p;
}

GameObject& walkerTemplate(Engine& engine) {
  GameObject& walker = person(engine, nullptr, "CutsceneCharacter", {0.85f, 0.15f, 0.12f, 1}, {0.2f, 0.2f, 0.25f, 1});
  GameObject& box = shape(engine, &walker, PrimitiveShape::Box, "Pizza", {0, 1.15f, 0.45f}, {0.6f, 0.1f, 0.6f},
                          {0.95f, 0.85f, 0.6f, 1});
  box.tag = "Pizza";
  auto& anim = walker.AddComponent<Animator>();
  anim.AddState({"walk", 0.7f});
  anim.AddState({"handoff", 1.2f, false, 1, "", {{0.5f, "Give"}}});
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
  view.transform().localRotation = lookRotation(look - eye);
  auto& camera = view.AddComponent<Camera>();
  camera.depth = -1;
  camera.farClipPlane = 400;
  walker.SetActive(false);
  return walker;
}

GameObject& customer(Engine& engine, GameObject& spot, Color shirt) {
  GameObject& c = person(engine, &spot, "Customer", shirt, {0.25f, 0.3f, 0.45f, 1});
  c.transform().Find("Cap")->gameObject().SetActive(false);
  GameObject& hand = engine.CreateObject("Hand", &c);
  hand.transform().localPosition = {0, 1.15f, 0.4f};
  auto& anim = c.AddComponent<Animator>();
  anim.AddState({"idle", 2});
  anim.AddState({"receive", 1, false, 1, "idle", {{0.4f, "Take"}}});
  c.AddComponent<idlescript>().hand = &hand;
  return c;
}

}  // namespace ct
