#pragma once
#include <string>
#include <string_view>

#include "runtime/Math.h"

namespace ct {

class Engine;
class GameObject;

// What the delivery level, the wardrobe and the garage ask for.
enum class CharacterKind {
  Rider,       // sits on a bike ("ride"); also stands on the wardrobe's turntable ("idle", emotes "1"-"4")
  Walker,      // the cut-scene's walker: "walk", "handoff" whose event calls Give
  Customer,    // waits ("idle"); "receive" whose event calls Take
  Pedestrian,  // bool "walk" switches between "idle" and "walk"
};

enum class Headwear { None, Cap, Helmet };

struct CharacterLook {
  Color skin{0.93f, 0.74f, 0.58f, 1};
  Color hair{0.22f, 0.14f, 0.09f, 1};
  Color shirt{0.85f, 0.2f, 0.18f, 1};
  Color trousers{0.18f, 0.22f, 0.36f, 1};
  Color shoes{0.12f, 0.12f, 0.13f, 1};
  Color gloves{0.93f, 0.74f, 0.58f, 1};  // bare hands: the skin colour
  Headwear headwear = Headwear::None;
  Color headwearColor{0.95f, 0.8f, 0.1f, 1};
  bool backpack = false;  // a delivery box on the back
  Color backpackColor{0.9f, 0.45f, 0.1f, 1};
  bool glasses = false;
  float height = 1.0f;  // scale of the whole figure (1: 1.8 m)
  float build = 1.0f;   // width of the body
};

// A stylised low-poly figure from boxes, spheres and capsules, facing +z with its feet at its
// origin, carrying an Animator with the kind's states and a CharacterRig that poses it. Named
// parts: "Hips", "Spine", "Torso", "Neck", "Head", "LeftShoulder", "LeftElbow", "LeftHand" (and
// "Right..."), "LeftHip", "LeftKnee", "LeftFoot" (and "Right..."); wear points "HeadTop", "Face"
// and "Back" for hats, glasses and backpacks.
GameObject& BuildCharacter(Engine& engine, const CharacterLook& look, CharacterKind kind, std::string name,
                           GameObject* parent = nullptr);

// The first part of that name anywhere under `root` (depth first), e.g. "RightHand" for the order.
GameObject* findPart(GameObject& root, std::string_view name);

// The animator states of a kind, as BuildCharacter sets them up (for an animator built elsewhere).
void addCharacterStates(class Animator& animator, CharacterKind kind);

}  // namespace ct
