#pragma once
#include "runtime/Component.h"

namespace ct {

// Root of a UI tree drawn over the 3D view; higher sort orders draw on top.
class Canvas : public Behaviour<Canvas> {
 public:
  int sortingOrder = 0;
};

}  // namespace ct
