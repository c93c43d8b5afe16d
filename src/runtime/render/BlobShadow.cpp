/*
 * Joins the render index when enabled and leaves it when disabled or destroyed.
 */
#include "runtime/render/BlobShadow.h"

namespace ct {

BlobShadow::~BlobShadow() { RenderIndex::leave(*this, slot_); }
void BlobShadow::OnEnable() { RenderIndex::of(engine()).join(*this, slot_); }
void BlobShadow::OnDisable() { RenderIndex::leave(*this, slot_); }

}  // namespace ct
