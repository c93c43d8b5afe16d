#pragma once
#include <string>

#include "runtime/Math.h"

namespace ct {

// The walker and the stops in front of customers meet only each other.
inline constexpr int kCutsceneLayer = 9;

class Engine;
class GameObject;

// The shop's owner at the door, on the phone while the briefing runs.
GameObject& shopHost(Engine& engine);
// The cut-scene walker template (inactive): walks, hands the order over ("Give").
GameObject& walkerTemplate(Engine& engine);
// A customer: waits, receives the order into its hand ("Take").
GameObject& customer(Engine& engine, GameObject& spot, Color shirt);
// A passer-by for the pavements (the walk comes from `characterwalk`).
GameObject& pedestrian(Engine& engine, GameObject& parent, Color shirt, bool glasses);

}  // namespace ct
