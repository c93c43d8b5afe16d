#pragma once
#include "runtime/GameObject.h"

namespace ct {

// Shows or hides an object the scene may not have (a window left out of a scene's build).
inline void setActive(GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

}  // namespace ct
