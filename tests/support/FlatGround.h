#pragma once
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Collider.h"

namespace ct::test {

// A flat, solid floor `across` metres square whose top is at height 0, for vehicles to stand
// and drive on without a town.
inline GameObject& addFlatGround(Engine& engine, float across = 400) {
  GameObject& ground = engine.CreateObject("Ground");
  ground.transform().localPosition = {0, -0.5f, 0};
  ground.AddComponent<BoxCollider>().size = {across, 1, across};
  return ground;
}

}  // namespace ct::test
