#pragma once
#include "runtime/Component.h"

namespace ct {

// Root of a UI tree drawn over the 3D view; higher sort orders draw on top. A canvas inside
// another is part of it, unless it overrides the sorting: then it draws, and takes touches,
// in its own order.
class Canvas : public Behaviour<Canvas> {
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;
};

}  // namespace ct
