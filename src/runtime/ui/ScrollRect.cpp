#include "runtime/ui/ScrollRect.h"

#include "runtime/GameObject.h"

namespace ct {

void ScrollRect::Remap(const CloneMap& map) { content = map.map(content.get()); }

}  // namespace ct
