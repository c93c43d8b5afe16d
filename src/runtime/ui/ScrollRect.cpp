#include "runtime/ui/ScrollRect.h"

#include "runtime/GameObject.h"

namespace ct {

// Listed from its Awake to its end: switched off, it still holds its content where it is.
ScrollRect::~ScrollRect() { RenderIndex::leave(*this, slot_); }
void ScrollRect::Awake() { RenderIndex::of(engine()).join(*this, slot_); }

void ScrollRect::Remap(const CloneMap& map) { content = map.map(content.get()); }

}  // namespace ct
