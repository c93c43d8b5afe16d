/*
 * Keeps enabled lights in the render index, and finds the sun by gathering the active ones and
 * taking the first in scene order.
 */
#include "runtime/render/Light.h"

#include "runtime/render/SceneOrder.h"

namespace ct {

Light::~Light() { RenderIndex::leave(*this, slot_); }
void Light::OnEnable() { RenderIndex::of(engine()).join(*this, slot_); }
void Light::OnDisable() { RenderIndex::leave(*this, slot_); }

Light* Light::sun(const Engine& engine) {
  std::vector<Component*> lit;
  for (Light* l : RenderIndex::of(engine).lights())
    if (l->isActiveAndEnabled()) lit.push_back(l);
  return static_cast<Light*>(firstInSceneOrder(engine, lit));
}

}  // namespace ct
