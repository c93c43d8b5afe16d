/*
 * Builds a human figure out of primitive shapes and readies it for animation. BuildCharacter
 * creates a tree of joint objects from the hips outward, hangs coloured shapes on them, and
 * records the joints and main materials in a CharacterRig on the root. An Animator then gets the
 * states of the character's kind, and the rig is put in the default state's pose. Shapes hang on
 * joints and never carry other parts, so their scales do not distort the limbs further out.
 */
#include "game/common/CharacterBuilder.h"

#include <memory>

#include "game/common/CharacterRig.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/animation/Animator.h"
#include "runtime/render/MeshRenderer.h"

namespace ct {
namespace {

// Each call makes a new material, so characters built separately share none, while shapes given
// the same pointer share one.
std::shared_ptr<Material> paint(Color c) {
  auto m = std::make_shared<Material>();
  m->color = c;
  return m;
}

GameObject& pivot(Engine& engine, const char* name, GameObject& parent, Vec3 at) {
  GameObject& o = engine.CreateObject(name, &parent);
  o.transform().localPosition = at;
  return o;
}

// The size goes on the new child alone, which leaves `parent` unscaled and fit to carry further
// joints. The result is returned so that a caller can also turn the shape, as the lenses of the
// glasses need.
GameObject& shape(Engine& engine, PrimitiveShape kind, const char* name, GameObject& parent, Vec3 at, Vec3 size,
                  const std::shared_ptr<Material>& material) {
  MeshRenderer& r = CreatePrimitive(engine, kind, name, &parent);
  r.material = material;
  r.gameObject().transform().localPosition = at;
  r.gameObject().transform().localScale = size;
  return r.gameObject();
}

// A capsule of the given thickness running `length` down from its joint.
GameObject& limb(Engine& engine, const char* name, GameObject& joint, float length, float thickness,
                 const std::shared_ptr<Material>& material) {
  // Half the length serves twice, as the drop to the middle of the limb and as the y scale,
  // because the capsule is two units tall at scale one. A thigh of 0.44 is centred 0.22 below the
  // hip and scaled by 0.22.
  return shape(engine, PrimitiveShape::Capsule, name, joint, {0, -length * 0.5f, 0},
               {thickness, length * 0.5f, thickness}, material);
}

}  // namespace

// Searches depth first and tests each child before going into it, but never tests `root` itself.
// Names such as "Thigh" and "Ear" occur twice in a figure, and the first one met wins, so start
// from the joint of the wanted side.
GameObject* findPart(GameObject& root, std::string_view name) {
  for (GameObject* child : root.transform().children()) {
    if (child->name == name) return child;
    if (GameObject* found = findPart(*child, name)) return found;
  }
  return nullptr;
}

// Every kind gets "idle" and "walk"; the switch adds its own states and picks `defaultState`,
// which BuildCharacter reads afterwards for the opening pose. A new kind needs a case here that
// sets it.
void addCharacterStates(Animator& animator, CharacterKind kind) {
  animator.AddState({"idle", 3.0f, true});
  animator.AddState({"walk", 1.0f, true});
  switch (kind) {
    case CharacterKind::Rider:
      animator.AddState({"ride", 5.0f, true});
      animator.AddState({"phone", 2.0f, true});
      animator.AddState({"1", 2.4f, false, 1, "idle"});
      animator.AddState({"2", 2.0f, false, 1, "idle"});
      animator.AddState({"3", 1.6f, false, 1, "idle"});
      animator.AddState({"4", 2.4f, false, 1, "idle"});
      animator.defaultState = "idle";
      break;
    case CharacterKind::Walker:
      // The order changes hands a little after the arms are out.
      animator.AddState({"handoff", 1.2f, false, 1, "", {{0.55f, "Give"}}});
      animator.defaultState = "walk";
      break;
    case CharacterKind::Customer:
      animator.AddState({"receive", 1.5f, false, 1, "", {{0.45f, "Take"}}});
      animator.AddState({"phone", 2.0f, true});
      animator.defaultState = "idle";
      break;
    case CharacterKind::Pedestrian:
      // Both transitions test `walk`: true leads into the walking state and false leads from there
      // back to "idle".
      animator.AddTransition({"", "walk", "walk", AnimatorTransition::Test::IsTrue});
      animator.AddTransition({"walk", "idle", "walk", AnimatorTransition::Test::IsFalse});
      animator.AddState({"phone", 2.0f, true});
      animator.defaultState = "idle";
      break;
  }
}

GameObject& BuildCharacter(Engine& engine, const CharacterLook& look, CharacterKind kind, std::string name,
                           GameObject* parent) {
  Engine::Batch batch(engine);
  GameObject& root = engine.CreateObject(std::move(name), parent);
  // The measurements below are for a figure of height 1 and are scaled here as a whole, so at a
  // height of 1.8 the 0.44 thigh becomes about 0.79.
  root.transform().localScale = {look.height, look.height, look.height};
  // Build widens the trunk and spreads the shoulders and hips, but leaves limb thickness and the
  // head alone.
  const float w = look.build;

  auto skin = paint(look.skin), hair = paint(look.hair), shirt = paint(look.shirt);
  auto trousers = paint(look.trousers), shoes = paint(look.shoes), gloves = paint(look.gloves);
  auto dark = paint({0.08f, 0.08f, 0.1f, 1});
  auto white = paint({0.97f, 0.97f, 0.97f, 1});

  GameObject& hips = pivot(engine, "Hips", root, {0, CharacterRig::kHipHeight, 0});
  shape(engine, PrimitiveShape::Box, "Pelvis", hips, {0, 0.02f, 0}, {0.32f * w, 0.16f, 0.2f}, trousers);
  shape(engine, PrimitiveShape::Box, "Belt", hips, {0, 0.1f, 0}, {0.335f * w, 0.04f, 0.21f}, dark);

  GameObject& spine = pivot(engine, "Spine", hips, {0, 0.1f, 0});
  shape(engine, PrimitiveShape::Box, "Torso", spine, {0, 0.25f, 0}, {0.36f * w, 0.46f, 0.21f}, shirt);
  shape(engine, PrimitiveShape::Sphere, "Chest", spine, {0, 0.4f, 0}, {0.38f * w, 0.2f, 0.22f}, shirt);

  GameObject& neck = pivot(engine, "Neck", spine, {0, 0.5f, 0});
  shape(engine, PrimitiveShape::Cylinder, "NeckShape", neck, {0, 0.04f, 0}, {0.1f, 0.05f, 0.1f}, skin);
  GameObject& head = pivot(engine, "Head", neck, {0, 0.19f, 0.01f});
  shape(engine, PrimitiveShape::Sphere, "Skull", head, {0, 0, 0}, {0.25f, 0.28f, 0.26f}, skin);
  // Set up and back from the skull, so that the hair covers the crown and leaves the face bare.
  shape(engine, PrimitiveShape::Sphere, "Hair", head, {0, 0.05f, -0.025f}, {0.265f, 0.24f, 0.26f}, hair);
  shape(engine, PrimitiveShape::Bead, "Nose", head, {0, -0.01f, 0.13f}, {0.04f, 0.05f, 0.04f}, skin);
  GameObject& face = pivot(engine, "Face", head, {0, 0.02f, 0.12f});
  for (float x : {-0.05f, 0.05f}) {
    shape(engine, PrimitiveShape::Bead, "EyeWhite", face, {x, 0, 0}, {0.05f, 0.045f, 0.02f}, white);
    // Sits 0.008 in front of the white, which is larger in every direction and would otherwise
    // hide it.
    shape(engine, PrimitiveShape::Bead, "Eye", face, {x, 0, 0.008f}, {0.026f, 0.03f, 0.015f}, dark);
  }
  shape(engine, PrimitiveShape::Box, "Mouth", head, {0, -0.075f, 0.118f}, {0.06f, 0.012f, 0.01f}, dark);
  for (float x : {-0.125f, 0.125f})
    shape(engine, PrimitiveShape::Bead, "Ear", head, {x, 0, 0}, {0.03f, 0.06f, 0.045f}, skin);
  GameObject& headTop = pivot(engine, "HeadTop", head, {0, 0.12f, 0});

  // A build of 1.2 moves each shoulder from 0.21 to about 0.25 off the centre line.
  const float shoulderX = 0.21f * w;
  const struct {
    const char *shoulder, *elbow, *hand;
    float side;
    Joint s, e, h;
  } arms[] = {{"LeftShoulder", "LeftElbow", "LeftHand", -1, Joint::ShoulderL, Joint::ElbowL, Joint::HandL},
              {"RightShoulder", "RightElbow", "RightHand", 1, Joint::ShoulderR, Joint::ElbowR, Joint::HandR}};
  // The rig is added before the arms because its `upperArm` and `forearm` lengths place the elbows
  // and hands.
  CharacterRig& rig = root.AddComponent<CharacterRig>();
  rig.joints[static_cast<std::size_t>(Joint::Hips)] = &hips;
  rig.joints[static_cast<std::size_t>(Joint::Spine)] = &spine;
  rig.joints[static_cast<std::size_t>(Joint::Neck)] = &neck;
  for (const auto& arm : arms) {
    // `side` is -1 or 1 and mirrors the one description to the left and right.
    GameObject& shoulder = pivot(engine, arm.shoulder, spine, {arm.side * shoulderX, 0.43f, 0});
    shape(engine, PrimitiveShape::Sphere, "Deltoid", shoulder, {0, -0.01f, 0}, {0.13f, 0.12f, 0.13f}, shirt);
    limb(engine, "UpperArm", shoulder, rig.upperArm, 0.1f, shirt);
    // The elbow's drop and the capsule above it use the same length, so the joint stays at the end
    // of the upper arm.
    GameObject& elbow = pivot(engine, arm.elbow, shoulder, {0, -rig.upperArm, 0});
    limb(engine, "Forearm", elbow, rig.forearm, 0.085f, skin);
    GameObject& hand = pivot(engine, arm.hand, elbow, {0, -rig.forearm, 0});
    shape(engine, PrimitiveShape::Bead, "Fist", hand, {0, -0.035f, 0.005f}, {0.085f, 0.1f, 0.07f}, gloves);
    rig.joints[static_cast<std::size_t>(arm.s)] = &shoulder;
    rig.joints[static_cast<std::size_t>(arm.e)] = &elbow;
    rig.joints[static_cast<std::size_t>(arm.h)] = &hand;
  }
  const struct {
    const char *hip, *knee, *foot;
    float side;
    Joint h, k;
  } legs[] = {{"LeftHip", "LeftKnee", "LeftFoot", -1, Joint::HipL, Joint::KneeL},
              {"RightHip", "RightKnee", "RightFoot", 1, Joint::HipR, Joint::KneeR}};
  for (const auto& leg : legs) {
    GameObject& hip = pivot(engine, leg.hip, hips, {leg.side * 0.09f * w, -0.02f, 0});
    limb(engine, "Thigh", hip, 0.44f, 0.15f, trousers);
    // Repeats the thigh's 0.44; the two must change together or the shin comes away from the
    // thigh.
    GameObject& knee = pivot(engine, leg.knee, hip, {0, -0.44f, 0});
    limb(engine, "Shin", knee, 0.4f, 0.12f, trousers);
    // The foot is a plain shape under the knee with no entry in the rig, so it moves stiffly with
    // the shin. Its sole lies 0.46 below the knee and, with 0.44 and 0.02 above that, 0.92 below
    // the hips, so a change to the leg lengths shifts the soles against the root.
    shape(engine, PrimitiveShape::Box, leg.foot, knee, {0, -0.42f, 0.05f}, {0.11f, 0.08f, 0.25f}, shoes);
    rig.joints[static_cast<std::size_t>(leg.h)] = &hip;
    rig.joints[static_cast<std::size_t>(leg.k)] = &knee;
  }

  // Headwear hangs from `headTop`, and its negative heights pull it down over the skull and hair.
  switch (look.headwear) {
    case Headwear::None: break;
    case Headwear::Cap: {
      auto cap = paint(look.headwearColor);
      shape(engine, PrimitiveShape::Sphere, "Cap", headTop, {0, -0.03f, -0.01f}, {0.275f, 0.17f, 0.28f}, cap);
      shape(engine, PrimitiveShape::Box, "Brim", headTop, {0, -0.05f, 0.15f}, {0.2f, 0.02f, 0.12f}, cap);
      break;
    }
    case Headwear::Helmet: {
      auto shell = paint(look.headwearColor);
      shape(engine, PrimitiveShape::Sphere, "Helmet", headTop, {0, -0.07f, -0.01f}, {0.32f, 0.27f, 0.33f}, shell);
      shape(engine, PrimitiveShape::Box, "Visor", headTop, {0, -0.02f, 0.155f}, {0.26f, 0.025f, 0.1f}, dark);
      break;
    }
  }
  if (look.glasses) {
    // A cylinder's flat ends face up and down, so a quarter turn about x points the thin disc
    // forwards.
    for (float x : {-0.05f, 0.05f})
      shape(engine, PrimitiveShape::Cylinder, "Lens", face, {x, 0, 0.02f}, {0.06f, 0.006f, 0.06f}, dark)
          .transform()
          .localRotation = Quat::euler(90, 0, 0);
    shape(engine, PrimitiveShape::Box, "Bridge", face, {0, 0.005f, 0.02f}, {0.05f, 0.01f, 0.01f}, dark);
  }
  // Created with or without a backpack, so a search for "Back" finds it in either case.
  GameObject& back = pivot(engine, "Back", spine, {0, 0.28f, -0.11f});
  if (look.backpack) {
    auto bag = paint(look.backpackColor);
    // The box is 0.28 deep and centred 0.14 behind the pivot, which brings its front face level
    // with the pivot at the wearer's back.
    shape(engine, PrimitiveShape::Box, "DeliveryBox", back, {0, 0, -0.14f}, {0.36f, 0.38f, 0.28f}, bag);
    shape(engine, PrimitiveShape::Box, "BoxLid", back, {0, 0.2f, -0.14f}, {0.37f, 0.03f, 0.29f}, white);
    shape(engine, PrimitiveShape::Box, "StrapL", spine, {-0.1f, 0.3f, 0.106f}, {0.04f, 0.42f, 0.01f}, dark);
    shape(engine, PrimitiveShape::Box, "StrapR", spine, {0.1f, 0.3f, 0.106f}, {0.04f, 0.42f, 0.01f}, dark);
  }

  // The rig gets the same materials the shapes use, so a colour changed through it shows on all
  // the shapes of that material; the dark, white, headwear and bag materials are not handed over.
  rig.skin = skin;
  rig.hair = hair;
  rig.shirt = shirt;
  rig.trousers = trousers;
  rig.shoes = shoes;
  rig.gloves = gloves;
  Animator& animator = root.AddComponent<Animator>();
  addCharacterStates(animator, kind);
  // Comes last because it needs the joints in the rig and the `defaultState` chosen by
  // addCharacterStates; without it the figure would stand with the straight limbs it was built
  // with until something else posed it.
  rig.snapTo(gesturePose(animator.defaultState, 0, 0));
  return root;
}

}  // namespace ct
