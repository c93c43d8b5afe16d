#pragma once
#include "runtime/Math.h"

namespace ct {
class Engine;
class GameObject;
}  // namespace ct

namespace ct::test {

// A corner of a town to look at: two crossing streets lined with houses, shops and trees
// (all static), a small delivery van and a courier standing by it with blob shadows.
struct TownShowcase {
  GameObject* van = nullptr;
  GameObject* courier = nullptr;
  int staticShapes = 0;
};

TownShowcase buildTownShowcase(Engine& engine);

}  // namespace ct::test
