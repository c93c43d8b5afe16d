/*
 * Lists its patches in the render index from enabling until disabling or destruction.
 */
#include "runtime/render/GroundShadows.h"

namespace ct {

GroundShadows::~GroundShadows() { RenderIndex::leave(*this, slot_); }
void GroundShadows::OnEnable() { RenderIndex::of(engine()).join(*this, slot_); }
void GroundShadows::OnDisable() { RenderIndex::leave(*this, slot_); }

}  // namespace ct
