#pragma once
#include <string>

#include "runtime/Math.h"

namespace ct {

// The walker and the stops in front of customers meet only each other.
inline constexpr int kCutsceneLayer = 9;

class Engine;
class GameObject;

// People of the level made of simple shapes, standing on their object's origin facing +z.
GameObject& person(Engine& engine, GameObject* parent, const std::string& name, Color shirt, Color trousers);
// The cut-scene walker template (inactive): walks, hands the order over ("Give").
GameObject& walkerTemplate(Engine& engine);
// A customer: waits, receives the order into its hand ("Take").
GameObject& customer(Engine& engine, GameObject& spot, Color shirt);

}  // namespace ct
