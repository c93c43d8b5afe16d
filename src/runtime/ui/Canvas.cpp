/*
 * Joins a canvas to the render index on enable; disabling or destroying it leaves.
 */
#include "runtime/ui/Canvas.h"

namespace ct {

Canvas::~Canvas() { RenderIndex::leave(*this, slot_); }
void Canvas::OnEnable() { RenderIndex::of(engine()).join(*this, slot_); }
void Canvas::OnDisable() { RenderIndex::leave(*this, slot_); }

}  // namespace ct
