/*
 * Turns its object to the target each frame, keeping the old rotation when the two positions
 * practically coincide.
 */
#include "game/gameplay/lookat.h"

#include "game/gameplay/Facing.h"
#include "runtime/GameObject.h"

namespace ct {

void lookat::Update() {
  if (!target) return;
  const Vec3 to = target->transform().position() - transform().position();
  if (to.length() > 1e-5f) transform().setRotation(uprightTowards(to));
}

void lookat::Remap(const CloneMap& map) { target = map.map(target); }

}  // namespace ct
